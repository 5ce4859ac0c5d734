// One mob frame of the game's art blitted on the screen, partly off it (a
// corner cut by two edges) and wholly off it (waiting right of the screen, as
// most of stage 50's mobs do), plainly and recoloured as the mobs draw.
#include <benchmark/benchmark.h>

#include "assets/sprite_bank.h"
#include "bench/game_setup.h"
#include "render/blitter.h"
#include "render/palette.h"

namespace {

// The mob's own recolouring, to a colour of its range.
constexpr uint8_t MOB_COLOUR = 40;

template <bool RECOLOURED>
void BlitMob(benchmark::State& state, int x, int y) {
    if (!PrepareGame(1)) {
        state.SkipWithError("the art files are missing; build ppiyak_art_files");
        return;
    }
    const SpriteSet& set = SpriteBank[MOB_SET];
    for (auto _ : state) {
        if (RECOLOURED) {
            BlitSpriteRecolored(x, y, set.width[0], set.height[0], RECOLOR_INDEX, MOB_COLOUR, set.pixels[0]);
        } else {
            BlitSprite(x, y, set.width[0], set.height[0], set.pixels[0]);
        }
        benchmark::ClobberMemory();
    }
    ReleaseGame();
}

void BlitSpritePlain(benchmark::State& state, int x, int y) { BlitMob<false>(state, x, y); }
void BlitSpriteRecoloured(benchmark::State& state, int x, int y) { BlitMob<true>(state, x, y); }

BENCHMARK_CAPTURE(BlitSpritePlain, on_screen, 300, 350)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK_CAPTURE(BlitSpritePlain, partly_off, -45, 455)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK_CAPTURE(BlitSpritePlain, wholly_off, 5000, 400)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK_CAPTURE(BlitSpriteRecoloured, on_screen, 300, 350)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK_CAPTURE(BlitSpriteRecoloured, partly_off, -45, 455)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK_CAPTURE(BlitSpriteRecoloured, wholly_off, 5000, 400)->Unit(benchmark::kNanosecond)->UseRealTime();

}  // namespace
