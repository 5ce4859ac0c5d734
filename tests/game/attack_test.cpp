// Attack resolution: which chicken positions hit a mob, which mob dies when
// several could, and how score, kills, combo and best combo follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "game/attack.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "game/random.h"

namespace {

// The tests work on the game's own globals: they place mob and chicken, call ResolveAttack and
// read MobPool and GameStats. A chicken at (cx, cy) reaches a mob at (mx, my) when mx - 284 <= cx
// <= mx - 211 and my - 226 <= cy <= my - 198, ends included.
class AttackTest : public ::testing::Test {
protected:
    // Loops over cases call this again by hand, so that the kills and combo of one case do not
    // reach the next. The generator is not seeded here.
    void SetUp() override {
        PlayerChicken.Reset();
        std::memset(MobPool, 0, sizeof MobPool);
        // Score, kills, combo, best combo and start time; the best combo starts at 3, not 0.
        GameStats = {0, 0, 0, 3, 0};
    }

    // Starts from an empty record, so a tick left by an earlier kill in this slot is gone.
    static void PlaceMob(int index, int32_t x, int32_t y) {
        MobPool[index] = Mob{};
        MobPool[index].x = x;
        MobPool[index].y = y;
        MobPool[index].alive = 1;
    }

    static void PlaceChicken(int32_t x, int32_t y) {
        PlayerChicken.x = x;
        PlayerChicken.y = y;
    }
};

TEST(MinMaxInt, PickTheSmallerAndTheLarger) {
    struct Case {
        int32_t a, b, min, max;
    };
    // The extremes catch a comparison made by subtraction, since lowest - highest overflows.
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    const int32_t highest = std::numeric_limits<int32_t>::max();
    const Case cases[] = {{1, 2, 1, 2},      {2, 1, 1, 2},   {-5, 3, -5, 3},
                          {7, 7, 7, 7},      {-1, -9, -9, -1}, {lowest, highest, lowest, highest},
                          {highest, lowest, lowest, highest}};
    for (const Case& c : cases) {
        EXPECT_EQ(MinInt(c.a, c.b), c.min) << c.a << ", " << c.b;
        EXPECT_EQ(MaxInt(c.a, c.b), c.max) << c.a << ", " << c.b;
    }
}

struct Rect {
    int32_t x1, y1, x2, y2;
};

// The four ways of naming a rectangle by two opposite corners.
Rect Corners(const Rect& r, int form) {
    // For {10, 20, 30, 40}, form 1 gives {30, 40, 10, 20}, form 2 {10, 40, 30, 20} and the last
    // form {30, 20, 10, 40}.
    switch (form) {
    case 0:
        return r;
    case 1:
        return {r.x2, r.y2, r.x1, r.y1};
    case 2:
        return {r.x1, r.y2, r.x2, r.y1};
    default:
        return {r.x2, r.y1, r.x1, r.y2};
    }
}

TEST(RectsOverlap, ClosedRectanglesInAnyCornerOrder) {
    struct Case {
        const char* name;
        Rect a, b;
        int32_t overlap;
    };
    const Rect b = {10, 20, 30, 40};
    // Edges belong to the rectangle: one ending at x = 10 overlaps b, one ending at x = 9 does
    // not.
    const Case cases[] = {
        {"crossing", {0, 0, 15, 25}, b, 1},
        {"inside", {12, 22, 13, 23}, b, 1},
        {"containing", {-100, -100, 100, 100}, b, 1},
        {"same single pixel", {5, 5, 5, 5}, {5, 5, 5, 5}, 1},
        {"touching the left edge", {0, 25, 10, 30}, b, 1},
        {"touching the bottom edge", {15, 40, 20, 50}, b, 1},
        {"touching a corner", {30, 40, 35, 45}, b, 1},
        {"one left", {0, 20, 9, 40}, b, 0},
        {"one above", {10, 0, 30, 19}, b, 0},
        {"one right", {31, 20, 40, 40}, b, 0},
        {"one below", {10, 41, 30, 50}, b, 0},
        {"diagonal off a corner", {31, 41, 35, 45}, b, 0},
        {"beside but not level", {40, 0, 50, 10}, b, 0},
    };
    for (const Case& c : cases) {
        // All 16 pairs of corner forms, with the rectangles passed in both orders, must give the
        // same answer.
        for (int formA = 0; formA < 4; ++formA) {
            for (int formB = 0; formB < 4; ++formB) {
                const Rect a = Corners(c.a, formA);
                const Rect r = Corners(c.b, formB);
                EXPECT_EQ(RectsOverlap(a.x1, a.y1, a.x2, a.y2, r.x1, r.y1, r.x2, r.y2), c.overlap)
                    << c.name << ", corner forms " << formA << " and " << formB;
                EXPECT_EQ(RectsOverlap(r.x1, r.y1, r.x2, r.y2, a.x1, a.y1, a.x2, a.y2), c.overlap)
                    << c.name << " swapped, corner forms " << formA << " and " << formB;
            }
        }
    }
}

TEST_F(AttackTest, CornerContactHitsAndItsNeighboursMiss) {
    struct Case {
        int32_t dx, dy;  // chicken position relative to the mob's
        bool hit;
    };
    // Three rows take one corner of the band and a step out of it along x, then y; three more do
    // so at the opposite corner. With the mob at (400, 420), the chicken hits from (189, 222) and
    // misses from (190, 222).
    const Case cases[] = {
        {-211, -198, true},  {-210, -198, false}, {-211, -197, false},
        {-284, -226, true},  {-285, -226, false}, {-284, -227, false},
        {-284, -198, true},  {-211, -226, true},
    };
    const int32_t mx = 400;
    const int32_t my = 420;
    for (const Case& c : cases) {
        SetUp();
        PlaceMob(0, mx, my);
        PlaceChicken(mx + c.dx, my + c.dy);
        ResolveAttack();
        EXPECT_EQ(MobPool[0].alive == 0, c.hit) << "chicken at mob + (" << c.dx << ", " << c.dy << ")";
    }
}

TEST_F(AttackTest, HitsExactlyInsideTheBand) {
    const int32_t mx = 500;
    const int32_t my = 330;
    PlaceMob(0, mx, my);
    // The scan goes past the band on all four sides: x from 200 to 305 around 216 to 289, y from
    // 90 to 145 around 104 to 132.
    for (int32_t cx = mx - 300; cx <= mx - 195; ++cx) {
        for (int32_t cy = my - 240; cy <= my - 185; ++cy) {
            MobPool[0].alive = 1;
            PlaceChicken(cx, cy);
            ResolveAttack();
            const bool inBand = mx - 284 <= cx && cx <= mx - 211 && my - 226 <= cy && cy <= my - 198;
            ASSERT_EQ(MobPool[0].alive == 0, inBand) << "chicken at (" << cx << ", " << cy << ")";
        }
    }
}

TEST_F(AttackTest, OnlyTheLowestLiveIndexUnderTheStrikeDies) {
    PlaceChicken(170, 200);
    PlaceMob(1, 420, 410);
    MobPool[1].alive = 0;  // a dead record in the right spot is passed over
    // Mobs 3 and 7 are both in reach, at (250, 210) and (230, 200) from the chicken, so only the
    // index decides.
    PlaceMob(3, 420, 410);
    PlaceMob(7, 400, 400);
    PlaceMob(0, 100, 500);  // alive but elsewhere
    GameStats = {1000, 2, 1, 3, 0};
    ResolveAttack();
    EXPECT_EQ(MobPool[3].alive, 0);
    EXPECT_EQ(MobPool[7].alive, 1);
    EXPECT_EQ(MobPool[0].alive, 1);
    EXPECT_EQ(GameStats.kills, 3);
    EXPECT_EQ(GameStats.score, 1100);
    EXPECT_EQ(GameStats.combo, 2);

    ResolveAttack();
    EXPECT_EQ(MobPool[7].alive, 0);
    EXPECT_EQ(GameStats.kills, 4);
    EXPECT_EQ(GameStats.score, 1200);
}

TEST_F(AttackTest, TheKilledMobTakesItsTickFromTheGenerator) {
    GameRandom::srand(1);  // first draw 41
    // The chicken stands where Reset put it, which must be in reach: x 136 to 209 and y 184 to 212
    // for this mob.
    PlaceMob(0, 420, 410);
    ResolveAttack();
    EXPECT_EQ(MobPool[0].tick, 41 % 8);
    // The second number of the sequence from seed 1 is still to come, so the kill drew just once.
    EXPECT_EQ(GameRandom::rand(), 18467);
}

TEST_F(AttackTest, AMissResetsOnlyTheCombo) {
    struct Case {
        const char* name;
        bool mobElsewhere;
    };
    for (const Case& c : {Case{"no live mob", false}, Case{"mob out of reach", true}}) {
        SetUp();
        if (c.mobElsewhere) {
            PlaceMob(0, 640, 310);
        }
        GameStats = {700, 5, 4, 9, 1234};
        ResolveAttack();
        EXPECT_EQ(GameStats.score, 700) << c.name;
        EXPECT_EQ(GameStats.kills, 5) << c.name;
        EXPECT_EQ(GameStats.combo, 0) << c.name;
        EXPECT_EQ(GameStats.bestCombo, 9) << c.name;
        EXPECT_EQ(GameStats.startTime, 1234u) << c.name;
    }
}

TEST_F(AttackTest, BestComboStaysThreeUntilAComboOfFour) {
    PlaceChicken(170, 200);
    // hit or miss per attack, then the combo and best combo expected after it
    struct Step {
        bool hit;
        int32_t combo, bestCombo;
    };
    // No mob is placed for the miss, and the hit before it emptied slot 0, so that attack finds
    // nobody. The best combo stays at 5 while the combo restarts from 1.
    const Step steps[] = {{true, 1, 3},  {true, 2, 3},  {true, 3, 3}, {true, 4, 4}, {true, 5, 5},
                          {false, 0, 5}, {true, 1, 5},  {true, 2, 5}};
    for (const Step& s : steps) {
        if (s.hit) {
            PlaceMob(0, 420, 410);
        }
        ResolveAttack();
        EXPECT_EQ(GameStats.combo, s.combo);
        EXPECT_EQ(GameStats.bestCombo, s.bestCombo);
    }
    // Seven of the eight attacks hit, at 100 points each.
    EXPECT_EQ(GameStats.kills, 7);
    EXPECT_EQ(GameStats.score, 700);
}

TEST_F(AttackTest, PositionsOffTheScreenCount) {
    struct Case {
        const char* name;
        int32_t cx, cy, mx, my;
    };
    // In each case the chicken is at mob + (-250, -210), well inside the band, so the hit depends
    // on the offset alone.
    const Case cases[] = {
        {"mob not yet entered", 10300, 339, 10550, 549},
        {"both far left and above", -600, -700, -350, -490},
        {"chicken off the bottom", 100, 600, 350, 810},
    };
    for (const Case& c : cases) {
        SetUp();
        PlaceChicken(c.cx, c.cy);
        PlaceMob(0, c.mx, c.my);
        ResolveAttack();
        EXPECT_EQ(MobPool[0].alive, 0) << c.name;
        EXPECT_EQ(GameStats.kills, 1) << c.name;
    }
}

}  // namespace
