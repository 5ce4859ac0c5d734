// The layer's share of a frame on the sdl backend, on a real X display (the
// benchmark script starts a private Xvfb), at scale 1: the whole frame as the
// stage loop draws it after the sprites (SetDIBitsToDevice, the twenty
// TextOutA of the HUD, the stage banner, BitBlt to the window and the present
// to the display), and each of those parts, timed within the same frames.
// The frames are the hundred recorded from stage 3 in play, with the mobs
// across the screen and the banner growing and shrinking, shown one after
// the other, so each frame changes from the last as the game's frames do.
// Skipped without a display.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/game_setup.h"
#include "bench/recorded_frames.h"

namespace {

enum class Part { Whole, SetDIBitsToDevice, Text, BitBlt, Present };

struct Clocks {
    std::chrono::steady_clock::time_point wall;
    timespec cpu;
};

Clocks Now() {
    Clocks now{std::chrono::steady_clock::now(), {}};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now.cpu);
    return now;
}

// Seconds from a to b: wall time, and this thread's processor time.
double WallSeconds(const Clocks& a, const Clocks& b) { return std::chrono::duration<double>(b.wall - a.wall).count(); }
double CpuSeconds(const Clocks& a, const Clocks& b) {
    return double(b.cpu.tv_sec - a.cpu.tv_sec) + double(b.cpu.tv_nsec - a.cpu.tv_nsec) * 1e-9;
}

template <Part PART>
void SdlFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display; scripts/bench.sh starts one");
        return;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("PPIYAKKWANG_SCALE", "1", 1);
    if (!PrepareGame(RECORDED_SEED, platform::Backend::Sdl)) {
        state.SkipWithError("the art files are missing; build ppiyak_art_files");
        return;
    }
    const std::vector<RecordedFrame> frames = RecordFrames();
    size_t next = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const RecordedFrame& frame = frames[next];
        next = (next + 1) % frames.size();
        Clocks marks[5];
        PlayRecordedFrame(frame, [&marks](int step) { marks[step] = Now(); });
        // The whole frame, or one of its steps.
        const Clocks& from = marks[PART == Part::Whole ? 0 : int(PART) - 1];
        const Clocks& to = marks[PART == Part::Whole ? 4 : int(PART)];
        state.SetIterationTime(WallSeconds(from, to));
        cpuSeconds += CpuSeconds(from, to);
    }
    state.counters["cpu_us"] = benchmark::Counter(cpuSeconds * 1e6, benchmark::Counter::kAvgIterations);
    ReleaseGame();
}

void SdlWholeFrame(benchmark::State& state) { SdlFrame<Part::Whole>(state); }
void SdlSetDIBitsToDevice(benchmark::State& state) { SdlFrame<Part::SetDIBitsToDevice>(state); }
void SdlFrameText(benchmark::State& state) { SdlFrame<Part::Text>(state); }
void SdlBitBltToWindow(benchmark::State& state) { SdlFrame<Part::BitBlt>(state); }
void SdlPresent(benchmark::State& state) { SdlFrame<Part::Present>(state); }

// A fixed count of whole frames each: with the time of a part alone, the
// library would run a short part for many more frames than it needs.
constexpr int FRAMES_PER_RUN = 2000;
BENCHMARK(SdlWholeFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(FRAMES_PER_RUN);
BENCHMARK(SdlSetDIBitsToDevice)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(FRAMES_PER_RUN);
BENCHMARK(SdlFrameText)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(FRAMES_PER_RUN);
BENCHMARK(SdlBitBltToWindow)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(FRAMES_PER_RUN);
BENCHMARK(SdlPresent)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(FRAMES_PER_RUN);

}  // namespace
