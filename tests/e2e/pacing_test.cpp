// Two behaviours of the whole game that the clock's implementation must not
// move, on the headless backend with its virtual clock (each reading returns
// the time, then adds the step): after a frame whose work overran its period
// the next frames each wait a whole period again, none catching up; and the
// generator is seeded once per game, so stage 2 spawns from where stage 1's
// draws left the generator, not from a new clock reading.
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <vector>

#include "app/stage.h"
#include "game/attack.h"
#include "game/mob.h"
#include "game/random.h"
#include "platform/include/platform_control.h"
#include "tests/e2e/whole_game_fixture.h"

namespace {

// The generator's formula, written out here rather than taken from the game:
// a draw sets state = state * 214013 + 2531011 (mod 2^32).
uint32_t StateAfterDraws(uint32_t seed, int draws) {
    uint32_t state = seed;
    for (int i = 0; i < draws; ++i) state = state * 214013u + 2531011u;
    return state;
}

// The virtual clock's time, read without moving it.
uint32_t PeekClock() {
    const uint32_t now = timeGetTime();
    platform::SetHeadlessClock(now, 1);
    return now;
}

class GamePacingTest : public WholeGameTest {};

// Frame 10's work takes 120 ms of the clock (as a slow machine's would): the
// wait after it ends at once, and from there every frame takes its whole
// period again. A pacing that kept to a schedule would make up the lost time
// with short frames.
TEST_F(GamePacingTest, AfterAFrameThatOverranEveryFrameWaitsItsWholePeriodAgain) {
    constexpr int SLOW_FRAME = 10;
    constexpr uint32_t SLOW_WORK_MS = 120;
    std::vector<uint32_t> presentedAt;
    onFrame = [&] {
        presentedAt.push_back(PeekClock());
        if (frames == SLOW_FRAME) platform::SetHeadlessClock(presentedAt.back() + SLOW_WORK_MS, 1);
        if (frames == 30) platform::InjectCloseButton();
    };
    RunWinMain();
    ASSERT_GE(presentedAt.size(), 30u);
    for (size_t i = 1; i < presentedAt.size(); ++i) {
        const uint32_t period = presentedAt[i] - presentedAt[i - 1];
        const int frame = int(i) + 1;
        if (frame == SLOW_FRAME + 1) {
            // The overrun, and no wait after it: the frame's own readings only.
            EXPECT_GE(period, SLOW_WORK_MS) << "frame " << frame;
            EXPECT_LT(period, SLOW_WORK_MS + FRAME_PERIOD_MS) << "frame " << frame << " waited after the overrun";
        } else {
            EXPECT_EQ(period, FRAME_PERIOD_MS) << "frame " << frame;
        }
    }
}

// Stage 1 spawns its 100 mobs with three draws each; nobody plays, so no kill
// draws more. The player then takes every mob (as in the progression tests)
// with 30 kills credited, so stage 2 comes; its 200 mobs must be what the
// generator gives after those 300 draws from the game's one seed.
TEST_F(GamePacingTest, StageTwoSpawnsFromTheDrawsStageOneLeftNotFromANewSeed) {
    const uint32_t step = 3;
    platform::SetHeadlessClock(987654321u, step);
    int32_t lastLive = 0;
    int stage = 0;
    std::vector<Mob> stageTwo;
    onFrame = [&] {
        const int32_t live = CountLiveMobs();
        if (live > lastLive) ++stage;  // only a new stage brings mobs
        lastLive = live;
        if (live == 0) return;
        if (stage == 1) {
            for (Mob& mob : MobPool) mob.alive = 0;
            GameStats.kills = 30;
            lastLive = 0;
        } else if (stage == 2 && stageTwo.empty()) {
            stageTwo.assign(MobPool, MobPool + 200);
            platform::InjectCloseButton();
        }
    };
    RunWinMain();
    ASSERT_EQ(stageTwo.size(), 200u) << "stage 2 never came";

    // The seed is the reading just before the start time.
    const uint32_t seed = GameStats.startTime - step;
    GameRandom::srand(StateAfterDraws(seed, 3 * 100));
    for (size_t i = 0; i < stageTwo.size(); ++i) {
        Mob expected{};
        expected.Spawn();
        // Mobs walked once before the first picture.
        EXPECT_EQ(stageTwo[i].x, expected.x - 5) << "mob " << i;
        EXPECT_EQ(stageTwo[i].y, expected.y) << "mob " << i;
        EXPECT_EQ(stageTwo[i].color, expected.color) << "mob " << i;
    }
}

}  // namespace
