// The game's own generator, so that a seed gives the same mobs everywhere.
#include "game/random.h"

namespace GameRandom {

namespace {
uint32_t State;
}

void srand(uint32_t seed) { State = seed; }

int rand() {
    State = State * 214013u + 2531011u;
    return static_cast<int>((State >> 16) & 0x7FFF);
}

}  // namespace GameRandom
