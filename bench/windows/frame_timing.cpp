// The sdl frame benchmark's recorded frames played through a Win32
// implementation of its own (Wine on an X server, as scripts/bench.sh runs
// it), so that the same steps can be timed there beside our layer. Prints,
// for the whole frame and each step, the median over nine runs of each run's
// mean wall time over 2000 frames, in microseconds.
// Usage: ppiyak_frame_timing.exe ART_FOLDER
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/recorded_frames.h"
#include "tools/autoplayer/game_session.h"

namespace {

constexpr int RUNS = 9;
constexpr int FRAMES_PER_RUN = 2000;

// The whole frame, then its steps, as the sdl frame benchmark names them.
const char* const PART_NAMES[] = {"WholeFrame", "SetDIBitsToDevice", "FrameText", "BitBltToWindow", "Present"};
constexpr int PARTS = 5;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ART_FOLDER\n", argv[0]);
        return 2;
    }
    if (!StartGameSession(RECORDED_SEED, argv[1])) {
        std::fprintf(stderr, "the art files in %s are missing or foreign\n", argv[1]);
        return 1;
    }
    const std::vector<RecordedFrame> frames = RecordFrames();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const double microsecondsPerTick = 1e6 / double(frequency.QuadPart);

    std::vector<double> runMeans[PARTS];
    size_t next = 0;
    for (int run = 0; run < RUNS; ++run) {
        double sums[PARTS] = {};
        for (int i = 0; i < FRAMES_PER_RUN; ++i) {
            LARGE_INTEGER marks[5];
            PlayRecordedFrame(frames[next], [&marks](int step) { QueryPerformanceCounter(&marks[step]); });
            next = (next + 1) % frames.size();
            sums[0] += double(marks[4].QuadPart - marks[0].QuadPart);
            for (int part = 1; part < PARTS; ++part) sums[part] += double(marks[part].QuadPart - marks[part - 1].QuadPart);
        }
        for (int part = 0; part < PARTS; ++part) runMeans[part].push_back(sums[part] / FRAMES_PER_RUN * microsecondsPerTick);
    }
    for (int part = 0; part < PARTS; ++part) std::printf("%s\t%.2f us\n", PART_NAMES[part], Median(runMeans[part]));
    EndGameSession();
    return 0;
}
