// The mob pool: where spawns land for a known seed, walking and retiring,
// the tick a killed record keeps, drawing, counting and SpawnMobs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/mob.h"
#include "game/random.h"
#include "sprite_markers.h"

namespace {

// Checks the life of a mob record: Spawn places it, Update walks it left until it retires, Kill
// ends it early, and the record is then reused. Tests work on local Mob values, or on the global
// MobPool where CountLiveMobs and SpawnMobs are concerned, and SetUp zeroes that pool. Exact
// placements depend on seeding GameRandom first and on the number of draws made since. The tick
// field survives from one life to the next, so several tests follow it through a respawn.
class MobTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(MobPool, 0, sizeof MobPool); }

    static Mob Walking(int32_t x, int32_t y) {
        Mob mob{};
        mob.x = x;
        mob.y = y;
        mob.alive = 1;
        return mob;
    }
};

struct Placement {
    int32_t x, y;
    uint8_t color;
};

TEST_F(MobTest, SpawnsDrawXThenYThenColour) {
    // From seed 2024 the generator gives 6648 4542 2449, 13336 12337 29642,
    // 16510 5721 6549, 5995 1403 18947.
    const Placement expected[] = {{5450, 532, 154}, {4250, 407, 62}, {1650, 511, 174}, {10150, 513, 77}};
    GameRandom::srand(2024);
    // Each spawn takes three draws: x is 650 + 100 * (draw % 100), y is 310 + draw % 240 and the
    // colour is draw % 255. For the first one, 6648 gives 650 + 4800 = 5450, 4542 gives 310 + 222
    // = 532 and 2449 gives 154.
    for (const Placement& p : expected) {
        Mob mob{};
        mob.frame = 5;
        mob.tick = 6;
        mob.Spawn();
        EXPECT_EQ(mob.alive, 1);
        EXPECT_EQ(mob.x, p.x);
        EXPECT_EQ(mob.y, p.y);
        EXPECT_EQ(mob.color, p.color);
        EXPECT_EQ(mob.frame, 0);
        EXPECT_EQ(mob.tick, 6) << "spawning leaves tick alone";
    }
}

TEST_F(MobTest, KillKeepsATickAndDrawsOneNumber) {
    // seed: kill tick (4th draw mod 8), then the spawn made from draws 5-7,
    // and frame and tick after that life's first update.
    struct Case {
        uint32_t seed;
        uint8_t killTick;
        Placement next;
        uint8_t frameAfterFirstUpdate, tickAfterFirstUpdate;
    };
    const Case cases[] = {
        {7, 0, {2750, 346, 62}, 0, 1},
        {4, 2, {5150, 454, 160}, 0, 3},
        {2, 3, {9050, 520, 55}, 1, 0},
        {8, 7, {4150, 433, 242}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        GameRandom::srand(c.seed);
        Mob mob{};
        mob.Spawn();
        mob.Kill();
        EXPECT_EQ(mob.alive, 0);
        EXPECT_EQ(mob.tick, c.killTick);
        mob.Spawn();
        EXPECT_EQ(mob.x, c.next.x);
        EXPECT_EQ(mob.y, c.next.y);
        EXPECT_EQ(mob.color, c.next.color);
        // The kept tick shortens the new life's first animation step. Tick 2 only becomes 3, but 3
        // and 7 both reach the limit of 4, so the frame advances and tick returns to 0. A kill
        // tick above 3 therefore acts like 3.
        mob.Update();
        EXPECT_EQ(mob.frame, c.frameAfterFirstUpdate);
        EXPECT_EQ(mob.tick, c.tickAfterFirstUpdate);
    }
}

TEST_F(MobTest, WalksLeftAdvancingItsFrameEveryFourthUpdate) {
    Mob mob = Walking(650, 400);
    // The eight frames last four updates each, so 64 updates cover the 32-update cycle twice,
    // including the wrap from frame 7 to 0.
    for (int update = 1; update <= 64; ++update) {
        mob.Update();
        ASSERT_EQ(mob.x, 650 - 5 * update);
        ASSERT_EQ(mob.y, 400);
        ASSERT_EQ(mob.frame, (update / 4) % 8) << "update " << update;
        ASSERT_EQ(mob.tick, update % 4) << "update " << update;
    }
}

TEST_F(MobTest, LeavesPastTheLeftEdge) {
    struct Case {
        int32_t startX;
        int lastAliveUpdate;
    };
    // A mob retires only once x is below -150, so standing exactly there it is still alive. From
    // 650 that takes 800 / 5 = 160 updates, from 10550 it takes 10700 / 5 = 2140, and one more
    // ends it. These are the nearest and farthest spawn columns.
    for (const Case& c : {Case{650, 160}, Case{10550, 2140}}) {
        Mob mob = Walking(c.startX, 310);
        for (int update = 1; update <= c.lastAliveUpdate; ++update) {
            mob.Update();
        }
        EXPECT_EQ(mob.alive, 1) << "from " << c.startX;
        EXPECT_EQ(mob.x, -150);
        mob.Update();
        EXPECT_EQ(mob.alive, 0) << "from " << c.startX;
        EXPECT_EQ(mob.x, -155);
    }
}

TEST_F(MobTest, RecordThatLeftStartsItsNextLifeWithItsLastTick) {
    Mob mob = Walking(650, 310);
    for (int update = 0; update < 161; ++update) {
        mob.Update();
    }
    ASSERT_EQ(mob.alive, 0);
    // 161 updates leave 161 % 4 = 1 in tick; the respawn keeps it and the next update makes it 2.
    EXPECT_EQ(mob.tick, 1);
    GameRandom::srand(1);
    mob.Spawn();
    mob.Update();
    EXPECT_EQ(mob.tick, 2);
    EXPECT_EQ(mob.frame, 0);
}

TEST_F(MobTest, FirstOnScreenInTheThirdUpdate) {
    MarkerCanvas canvas;
    canvas.PutFrame(MOB_SET, 0, 1, 1, {30});
    MobPool[0] = Walking(650, 400);
    for (int update = 1; update <= 3; ++update) {
        MobPool[0].Update();
        // Cleared each time so that a pixel from an earlier update cannot count. The mob stands at
        // 645, 640 and then 635, the first position that shows.
        std::memset(FrameBuffer, 0, sizeof FrameBuffer);
        MobPool[0].Draw();
        const std::vector<DrawnPixel> drawn = MarkerCanvas::Drawn();
        if (update < 3) {
            EXPECT_TRUE(drawn.empty()) << "update " << update;
        } else {
            EXPECT_EQ(drawn, (std::vector<DrawnPixel>{{635, 400, MarkerColour(30)}}));
        }
    }
}

TEST_F(MobTest, DrawsItsFrameWithIndex146InItsOwnColour) {
    MarkerCanvas canvas;
    for (int f = 0; f < 8; ++f) {
        canvas.PutFrame(MOB_SET, f, 3, 1, {RECOLOR_INDEX, static_cast<uint8_t>(30 + f), TRANSPARENT_INDEX});
    }
    Mob mob = Walking(100, 320);
    mob.frame = 5;
    mob.color = 40;
    mob.Draw();
    // The first pixel takes the mob's colour 40, the second keeps its own index 30 + 5 = 35, and
    // the transparent third leaves x 102 untouched.
    EXPECT_EQ(MarkerCanvas::Drawn(),
              (std::vector<DrawnPixel>{{100, 320, MarkerColour(40)}, {101, 320, MarkerColour(35)}}));
}

TEST_F(MobTest, InactiveRecordsChangeNothingAndDrawNothing) {
    MarkerCanvas canvas;
    canvas.PutFrame(MOB_SET, 2, 1, 1, {30});
    Mob mob{};
    mob.x = 100;
    mob.y = 320;
    mob.frame = 2;
    // With tick 3 a live record would change frame on its first update, and frame 2 has a picture
    // to draw, so only the alive flag can explain an unchanged record and an empty screen.
    mob.tick = 3;
    mob.color = 9;
    const Mob before = mob;
    for (int i = 0; i < 10; ++i) {
        mob.Update();
    }
    mob.Draw();
    EXPECT_EQ(std::memcmp(&mob, &before, sizeof mob), 0);
    EXPECT_TRUE(MarkerCanvas::Drawn().empty());
}

TEST_F(MobTest, CountLiveMobsCountsAliveRecords) {
    EXPECT_EQ(CountLiveMobs(), 0);
    // Live records lie at both ends of the pool with gaps between, so a count that stopped at the
    // first inactive record would fail.
    const int alive[] = {0, 1, 2499, MAX_MOBS - 1};
    for (int i : alive) {
        MobPool[i].alive = 1;
    }
    MobPool[7].x = 123;  // a used record that is no longer alive
    EXPECT_EQ(CountLiveMobs(), 4);
    MobPool[2499].alive = 0;
    EXPECT_EQ(CountLiveMobs(), 3);
}

TEST_F(MobTest, SpawnMobsFillsInactiveRecordsFromTheStart) {
    GameRandom::srand(2024);
    SpawnMobs(0);
    EXPECT_EQ(CountLiveMobs(), 0);
    EXPECT_EQ(GameRandom::rand(), 6648) << "spawning none draws nothing";

    // Seeded again because the check above used up a draw. Live records 0 and 2 are passed over
    // without drawing, so records 1, 3 and 4 get the first three placements of this seed.
    GameRandom::srand(2024);
    MobPool[0] = Walking(-20, 333);
    MobPool[2] = Walking(-30, 444);
    SpawnMobs(3);
    EXPECT_EQ(CountLiveMobs(), 5);
    EXPECT_EQ(MobPool[0].x, -20);
    EXPECT_EQ(MobPool[2].x, -30);
    const int spawned[] = {1, 3, 4};
    const Placement expected[] = {{5450, 532, 154}, {4250, 407, 62}, {1650, 511, 174}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MobPool[spawned[i]].x, expected[i].x) << "record " << spawned[i];
        EXPECT_EQ(MobPool[spawned[i]].y, expected[i].y) << "record " << spawned[i];
        EXPECT_EQ(MobPool[spawned[i]].color, expected[i].color) << "record " << spawned[i];
    }
    EXPECT_EQ(MobPool[5].alive, 0);
}

TEST_F(MobTest, SpawnMobsStopsAtTheEndOfThePool) {
    for (int i = 0; i < MAX_MOBS - 10; ++i) {
        MobPool[i] = Walking(-100, 310);
    }
    // Only ten records are free, so the other 40 requested spawns are dropped. Live mobs were put
    // at x -100, which no spawn can give, so an overwritten one would show.
    SpawnMobs(50);
    EXPECT_EQ(CountLiveMobs(), MAX_MOBS);
    EXPECT_EQ(MobPool[0].x, -100);
    EXPECT_EQ(MobPool[MAX_MOBS - 11].x, -100);
    for (int i = MAX_MOBS - 10; i < MAX_MOBS; ++i) {
        EXPECT_GE(MobPool[i].x, 650) << "record " << i;
    }
}

TEST_F(MobTest, SpawnedValuesStayInTheirRanges) {
    GameRandom::srand(99);
    for (int i = 0; i < 20000; ++i) {
        Mob mob{};
        mob.Spawn();
        ASSERT_EQ((mob.x - 650) % 100, 0);
        ASSERT_GE(mob.x, 650);
        ASSERT_LE(mob.x, 10550);
        ASSERT_GE(mob.y, 310);
        ASSERT_LE(mob.y, 549);
        ASSERT_NE(mob.color, 255);
    }
}

}  // namespace
