// The layer's share of a frame on the sdl backend, on a real X display (the
// benchmark script starts a private Xvfb), at scale 1: the whole frame as the
// stage loop draws it after the sprites (SetDIBitsToDevice, the twenty
// TextOutA of the HUD, the stage banner, BitBlt to the window and the present
// to the display), and each of those parts, timed within the same frames.
// The frames are a hundred recorded from stage 3 in play, with the mobs
// across the screen and the banner growing and shrinking, shown one after
// the other, so each frame changes from the last as the game's frames do.
// Skipped without a display.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/input.h"
#include "app/stage.h"
#include "bench/game_setup.h"
#include "bench/stage_frame.h"
#include "game/attack.h"
#include "game/mob.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"
#include "render/text_overlay.h"
#include "tools/autoplayer/autoplayer.h"

namespace {

constexpr uint32_t SEED = 20061218;
constexpr int STAGE = 3;
constexpr int MOB_COUNT = 300;
constexpr int QUOTA = 50;
// As in the frame benchmark: after this many frames the first mobs have
// crossed the screen and it is as full as it gets.
constexpr int WARM_UP_FRAMES = 150;
constexpr int RECORDED_FRAMES = 100;

struct RecordedFrame {
    std::vector<uint16_t> pixels;
    int32_t liveMobs;
    int bannerSize;
};

std::vector<RecordedFrame> RecordFrames() {
    GameStats.kills = 0;
    GameStats.combo = 0;
    SpawnMobs(MOB_COUNT);
    ResetAutoplayer(AUTOPLAYER_NO_LIMIT);
    std::vector<RecordedFrame> frames;
    for (int i = 0; i < WARM_UP_FRAMES + RECORDED_FRAMES; ++i) {
        AutoplayerStep();
        PumpMessages();
        const int32_t liveMobs = PlaySpriteSteps();
        if (i >= WARM_UP_FRAMES) {
            frames.push_back({std::vector<uint16_t>(FrameBuffer, FrameBuffer + SCREEN_PIXELS), liveMobs,
                              NextBannerSize()});
        }
    }
    return frames;
}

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
    if (!PrepareGame(SEED, platform::Backend::Sdl)) {
        state.SkipWithError("the art files are missing; build ppiyak_art_files");
        return;
    }
    const std::vector<RecordedFrame> frames = RecordFrames();
    size_t next = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const RecordedFrame& frame = frames[next];
        next = (next + 1) % frames.size();
        std::memcpy(FrameBuffer, frame.pixels.data(), sizeof FrameBuffer);

        // The stage loop's steps after the sprites (FlipToWindow's three
        // taken apart), with the clocks read between them.
        const Clocks start = Now();
        PresentFrame();
        const Clocks transferred = Now();
        DrawHud(STAGE, MOB_COUNT, QUOTA, frame.liveMobs);
        DrawStageBanner(STAGE, frame.bannerSize);
        const Clocks written = Now();
        HDC windowDC = GetDC(MainWindow);
        BitBlt(windowDC, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, OffscreenDC, 0, 0, SRCCOPY);
        const Clocks blitted = Now();
        ReleaseDC(MainWindow, windowDC);
        const Clocks presented = Now();

        const Clocks* const span[][2] = {{&start, &presented},
                                         {&start, &transferred},
                                         {&transferred, &written},
                                         {&written, &blitted},
                                         {&blitted, &presented}};
        const Clocks& from = *span[int(PART)][0];
        const Clocks& to = *span[int(PART)][1];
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
