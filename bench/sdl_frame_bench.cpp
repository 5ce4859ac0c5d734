// The layer's share of a frame on the sdl backend, on a real X display (the
// benchmark script starts a private Xvfb): the whole frame as the stage loop
// draws it after the sprites (SetDIBitsToDevice, the twenty TextOutA of the
// HUD, a stage banner, BitBlt to the window and the present to the display),
// and each of those parts alone, at scale 1. Skipped without a display.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstdlib>

#include "app/stage.h"
#include "bench/game_setup.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"
#include "render/text_overlay.h"

namespace {

constexpr int STAGE = 3;
constexpr int MOB_COUNT = 300;
constexpr int QUOTA = 50;
constexpr int LIVE_MOBS = 123;
constexpr int BANNER_SIZE = 40;

void Text() {
    DrawHud(STAGE, MOB_COUNT, QUOTA, LIVE_MOBS);
    DrawStageBanner(STAGE, BANNER_SIZE);
}

void WholeFrame() {
    PresentFrame();
    Text();
    FlipToWindow();
}

// A window DC held for the whole run: BitBlt into it presents nothing until
// it is released.
HDC HeldWindowDC;

void BlitOnly() { BitBlt(HeldWindowDC, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, OffscreenDC, 0, 0, SRCCOPY); }

// A one-pixel BitBlt marks the window DC as drawn into; its release presents
// the whole client picture.
void PresentOnly() {
    HDC windowDC = GetDC(MainWindow);
    BitBlt(windowDC, 0, 0, 1, 1, OffscreenDC, 0, 0, SRCCOPY);
    ReleaseDC(MainWindow, windowDC);
}

template <void (*PART)()>
void OnSdl(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display; scripts/bench.sh starts one");
        return;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("PPIYAKKWANG_SCALE", "1", 1);
    if (!PrepareGame(1, platform::Backend::Sdl)) {
        state.SkipWithError("the art files are missing; build ppiyak_art_files");
        return;
    }
    CopyBackground();
    WholeFrame();
    HeldWindowDC = GetDC(MainWindow);
    for (auto _ : state) {
        PART();
        benchmark::ClobberMemory();
    }
    ReleaseDC(MainWindow, HeldWindowDC);
    ReleaseGame();
}

void SdlWholeFrame(benchmark::State& state) { OnSdl<WholeFrame>(state); }
void SdlSetDIBitsToDevice(benchmark::State& state) { OnSdl<PresentFrame>(state); }
void SdlFrameText(benchmark::State& state) { OnSdl<Text>(state); }
void SdlBitBltToWindow(benchmark::State& state) { OnSdl<BlitOnly>(state); }
void SdlPresent(benchmark::State& state) { OnSdl<PresentOnly>(state); }

BENCHMARK(SdlWholeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SdlSetDIBitsToDevice)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SdlFrameText)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SdlBitBltToWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SdlPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
