// The two whole-frame transfers of every frame through our layer, alone:
// SetDIBitsToDevice of the 16-bit FrameBuffer into the off-screen DC
// (PresentFrame) and the BitBlt of that picture into the headless window
// (FlipToWindow, with its GetDC and ReleaseDC). Before each frame one pixel
// of every row changes, so that no row comes out as it was: the most either
// transfer ever has to do.
#include <benchmark/benchmark.h>

#include "bench/game_setup.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"

namespace {

void ChangeEveryRow() {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) FrameBuffer[y * SCREEN_WIDTH] ^= 1;
}

bool Prepare(benchmark::State& state) {
    if (!PrepareGame(1)) {
        state.SkipWithError("the art files are missing; build ppiyak_art_files");
        return false;
    }
    CopyBackground();
    return true;
}

void SetDIBitsToDeviceFrame(benchmark::State& state) {
    if (!Prepare(state)) return;
    for (auto _ : state) {
        ChangeEveryRow();
        PresentFrame();
        benchmark::ClobberMemory();
    }
    ReleaseGame();
}

void BitBltFrame(benchmark::State& state) {
    if (!Prepare(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeEveryRow();
        PresentFrame();
        state.ResumeTiming();
        FlipToWindow();
        benchmark::ClobberMemory();
    }
    ReleaseGame();
}

BENCHMARK(SetDIBitsToDeviceFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BitBltFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
