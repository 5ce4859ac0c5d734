// The game's generator must give the same sequence on every platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/random.h"

namespace {

TEST(GameRandom, FirstDrawsForKnownSeeds) {
    struct Case {
        uint32_t seed;
        std::vector<int> draws;
    };
    // Worked out outside the game from state = state * 214013 + 2531011 mod 2^32;
    // seed 1 gives the well-known 41, 18467, 6334 of that rule.
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724}},
        {0, {38, 7719, 21238, 2437}},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141}},
        {2024, {6648, 4542, 2449, 13336}},
    };
    for (const Case& c : cases) {
        GameRandom::srand(c.seed);
        std::vector<int> drawn;
        for (size_t i = 0; i < c.draws.size(); ++i) {
            drawn.push_back(GameRandom::rand());
        }
        EXPECT_EQ(drawn, c.draws) << "seed " << c.seed;
    }
}

}  // namespace
