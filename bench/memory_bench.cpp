// The memory floor of one frame, memcpy of a 640 x 480 frame of 16-bit and of
// 32-bit pixels, and CopyBackground, which reads a frame of indices and writes
// a 16-bit frame through Palette16. BENCHMARKS.md sets them against each other.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "assets/pcx.h"
#include "render/frame_buffer.h"
#include "render/palette.h"

namespace {

uint16_t Source16[SCREEN_PIXELS];
uint16_t Target16[SCREEN_PIXELS];
uint32_t Source32[SCREEN_PIXELS];
uint32_t Target32[SCREEN_PIXELS];

template <typename Pixel>
void CopyFrame(benchmark::State& state, Pixel* target, Pixel* source) {
    std::memset(source, 0x5A, sizeof(Pixel) * SCREEN_PIXELS);
    for (auto _ : state) {
        std::memcpy(target, source, sizeof(Pixel) * SCREEN_PIXELS);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof(Pixel)) * SCREEN_PIXELS);
}

void Memcpy16BitFrame(benchmark::State& state) { CopyFrame(state, Target16, Source16); }
void Memcpy32BitFrame(benchmark::State& state) { CopyFrame(state, Target32, Source32); }

void CopyBackgroundFrame(benchmark::State& state) {
    LoadPcxBackground((std::string(PPIYAK_ART_DIR) + "/back.pcx").c_str());
    BuildPalette16();
    for (auto _ : state) {
        CopyBackground();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof FrameBuffer));
}

BENCHMARK(Memcpy16BitFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Memcpy32BitFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CopyBackgroundFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
