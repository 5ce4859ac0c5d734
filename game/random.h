// The game's one random generator, the same on every platform: the state
// advances as state * 214013 + 2531011 and each draw gives 0..32767.
// RunGame seeds it; Mob::Spawn and Mob::Kill are the only callers of rand.
#ifndef PPIYAK_GAME_RANDOM_H
#define PPIYAK_GAME_RANDOM_H

#include <cstdint>

namespace GameRandom {

void srand(uint32_t seed);
int rand();

}  // namespace GameRandom

#endif
