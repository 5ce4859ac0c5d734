// The two whole-frame transfers of every frame through our layer, alone:
// SetDIBitsToDevice of the 16-bit FrameBuffer into the off-screen DC
// (PresentFrame) and the BitBlt of that picture into the headless window
// (FlipToWindow, with its GetDC and ReleaseDC).
#include <benchmark/benchmark.h>

#include "bench/game_setup.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"

namespace {

template <void (*TRANSFER)()>
void Transfer(benchmark::State& state) {
    if (!PrepareGame(1)) {
        state.SkipWithError("the art files are missing; build ppiyak_art_files");
        return;
    }
    CopyBackground();
    for (auto _ : state) {
        TRANSFER();
        benchmark::ClobberMemory();
    }
    ReleaseGame();
}

void SetDIBitsToDeviceFrame(benchmark::State& state) { Transfer<PresentFrame>(state); }
void BitBltFrame(benchmark::State& state) { Transfer<FlipToWindow>(state); }

BENCHMARK(SetDIBitsToDeviceFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BitBltFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
