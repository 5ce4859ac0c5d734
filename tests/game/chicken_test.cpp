// The chicken: counters and feet frame by frame, where its three sprites land,
// movement, and when attacks start and are resolved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/input.h"
#include "game/attack.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "sprite_markers.h"

namespace {

// Drives the global PlayerChicken through simulated frames and checks its counters, its movement,
// the pixels it draws and the mobs its strikes kill. SetUp restores the globals the tests share:
// the chicken, InputState, MobPool and GameStats. Frame then sets the keys for one frame and runs
// Update, while Draw is called separately, after the last frame of interest. Drawing tests first
// build a MarkerCanvas, which supplies small sprites and a cleared FrameBuffer. Attack tests put
// mobs in the pool and take a change in GameStats.kills as the sign that a strike was resolved.
class ChickenTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerChicken.Reset();
        InputState = {};
        std::memset(MobPool, 0, sizeof MobPool);
        GameStats = {0, 0, 0, 3, 0};
    }

    // One frame of the stage loop, as far as the chicken is concerned.
    static void Frame(const std::vector<int>& keys = {}) {
        // Keys are cleared first, so a key is down only in frames whose call lists it; a hold is
        // written by passing it again each frame.
        std::memset(InputState.keyDown, 0, sizeof InputState.keyDown);
        for (int key : keys) {
            InputState.keyDown[key] = 1;
        }
        PlayerChicken.Update();
    }

    // Sets only position and alive flag; the other fields keep the zeros from SetUp. Frame calls
    // no mob's Update, so a placed mob stays where the strike is measured against it.
    static void PlaceMob(int index, int32_t x, int32_t y) {
        MobPool[index].x = x;
        MobPool[index].y = y;
        MobPool[index].alive = 1;
    }
};

TEST_F(ChickenTest, StartsWithItsInitialValues) {
    // SetUp has already reset the chicken, so some fields are spoiled first; otherwise a Reset
    // that did nothing would pass.
    PlayerChicken.x = -7;
    PlayerChicken.bodyCounter = 15;
    PlayerChicken.attacking = 1;
    PlayerChicken.Reset();
    const Chicken& c = PlayerChicken;
    EXPECT_EQ(c.x, 170);
    EXPECT_EQ(c.y, 200);
    EXPECT_EQ(c.footStep, 0);
    EXPECT_EQ(c.footFrameA, 3);
    EXPECT_EQ(c.footFrameB, 3);
    EXPECT_EQ(c.footDirA, 0);
    EXPECT_EQ(c.footDirB, 1);
    EXPECT_EQ(c.bodyCounter, 0);
    EXPECT_EQ(c.attacking, 0);
}

// One idle frame adds 2 to bodyCounter and moves footStep two places round 0, 1, 2. The feet
// change on every third count: frame 1 ends at count 2 with both still at 3; frame 2 ends at count
// 4, so A has risen to 4, B has fallen to 2 and footStep is 4 - 3 = 1.
TEST_F(ChickenTest, FirstTwoFramesWithoutKeys) {
    Frame();
    EXPECT_EQ(PlayerChicken.bodyCounter, 2);
    EXPECT_EQ(PlayerChicken.footStep, 2);
    EXPECT_EQ(PlayerChicken.footFrameA, 3);
    EXPECT_EQ(PlayerChicken.footFrameB, 3);

    Frame();
    EXPECT_EQ(PlayerChicken.bodyCounter, 4);
    EXPECT_EQ(PlayerChicken.footStep, 1);
    EXPECT_EQ(PlayerChicken.footFrameA, 4);
    EXPECT_EQ(PlayerChicken.footDirA, 0);
    EXPECT_EQ(PlayerChicken.footFrameB, 2);
    EXPECT_EQ(PlayerChicken.footDirB, 1);
    EXPECT_EQ(PlayerChicken.x, 170);
    EXPECT_EQ(PlayerChicken.y, 200);
}

TEST_F(ChickenTest, FeetSwingAgainstEachOtherAndHoldTheEnds) {
    // The end frames 7 and 0 last two steps while the direction turns, so a swing is 16 steps, or
    // 48 Animate calls. Both feet start at 3, but A rises and reaches 7 at step 4, while B falls
    // and reaches 0 at step 3.
    const int expectedA[16] = {4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3};
    const int expectedB[16] = {2, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3};
    for (int step = 0; step < 16; ++step) {
        for (int call = 0; call < 3; ++call) {
            PlayerChicken.Animate();
        }
        EXPECT_EQ(PlayerChicken.footFrameA, expectedA[step]) << "step " << step + 1;
        EXPECT_EQ(PlayerChicken.footFrameB, expectedB[step]) << "step " << step + 1;
    }
    // A full swing brings both feet back to where they started, directions included.
    EXPECT_EQ(PlayerChicken.footDirA, 0);
    EXPECT_EQ(PlayerChicken.footDirB, 1);
}

// Foot positions follow the body frame, not the foot frame: with body frame 0, foot A is at (224,
// 276) whether it shows frame 3, 6 or 7. The body frame is bodyCounter / 5, so the third idle
// frame (counter 6) shows 1 and the fifth wraps from 10 to 0.
struct DrawCase {
    const char* name;
    int frames;
    std::vector<int> keys;
    int bodyFrame, bodyX, bodyY;
    int footFrameA, footAX, footAY;
    int footFrameB, footBX, footBY;
};

class ChickenDrawTest : public ChickenTest, public ::testing::WithParamInterface<DrawCase> {};

// Body frame f is one pixel of index 10 + f, foot frame f one pixel of 20 + f.
TEST_P(ChickenDrawTest, SpritesLandWhereTheTableSays) {
    const DrawCase& c = GetParam();
    MarkerCanvas canvas;
    for (int f = 0; f < 4; ++f) {
        canvas.PutFrame(CHICKEN_SET, f, 1, 1, {static_cast<uint8_t>(10 + f)});
    }
    for (int f = 0; f < 8; ++f) {
        canvas.PutFrame(FOOT_SET, f, 1, 1, {static_cast<uint8_t>(20 + f)});
    }
    for (int i = 0; i < c.frames; ++i) {
        Frame(c.keys);
    }
    PlayerChicken.Draw();

    std::vector<DrawnPixel> expected = {
        {c.bodyX, c.bodyY, MarkerColour(static_cast<uint8_t>(10 + c.bodyFrame))},
        {c.footAX, c.footAY, MarkerColour(static_cast<uint8_t>(20 + c.footFrameA))},
        {c.footBX, c.footBY, MarkerColour(static_cast<uint8_t>(20 + c.footFrameB))},
    };
    // Drawn scans rows from the top and each row from the left, so the expected pixels need that
    // order too. In AttackStart both feet are in row 285, and foot B at x 190 must come before
    // foot A at x 217.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(MarkerCanvas::Drawn(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ChickenDrawTest,
    ::testing::Values(DrawCase{"FirstIdle", 1, {}, 0, 170, 200, 3, 224, 276, 3, 200, 288},
                      DrawCase{"ThirdIdle", 3, {}, 1, 170, 200, 5, 223, 277, 1, 199, 287},
                      DrawCase{"FifthIdleWrapsToBodyFrame0", 5, {}, 0, 170, 200, 6, 224, 276, 0, 200, 288},
                      DrawCase{"SeventhIdleRepeatsTheSecond", 7, {}, 0, 170, 200, 7, 224, 276, 0, 200, 288},
                      DrawCase{"AttackStart", 1, {VK_SPACE}, 2, 170, 200, 3, 217, 285, 3, 190, 285},
                      DrawCase{"LateAttackWhileMoving",
                               6,
                               {VK_SPACE, VK_RIGHT, VK_DOWN},
                               3,
                               200,
                               230,
                               7,
                               237,
                               321,
                               0,
                               213,
                               309}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST_F(ChickenTest, FootALiesBehindTheBodyAndFootBInFront) {
    MarkerCanvas canvas;
    // The body covers x 170 to 289 and y 200 to 319, so both feet fall inside it and only the
    // drawing order decides which colour remains. After one idle frame the body shows frame 0 and
    // both feet frame 3, so no other frames are needed.
    canvas.PutFrame(CHICKEN_SET, 0, 120, 120, std::vector<uint8_t>(120 * 120, 10));
    canvas.PutFrame(FOOT_SET, 3, 1, 1, {23});
    Frame();
    PlayerChicken.Draw();
    EXPECT_EQ(FrameBuffer[276 * SCREEN_WIDTH + 224], MarkerColour(10)) << "foot A at (224, 276)";
    EXPECT_EQ(FrameBuffer[288 * SCREEN_WIDTH + 200], MarkerColour(23)) << "foot B at (200, 288)";
}

struct MoveCase {
    const char* name;
    std::vector<int> keys;
    int frames;
    int32_t x, y;
};

class ChickenMoveTest : public ChickenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ChickenMoveTest, ArrowsMoveFivePixelsAFrameWithoutLimits) {
    const MoveCase& c = GetParam();
    for (int i = 0; i < c.frames; ++i) {
        Frame(c.keys);
    }
    EXPECT_EQ(PlayerChicken.x, c.x);
    EXPECT_EQ(PlayerChicken.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ChickenMoveTest,
    ::testing::Values(MoveCase{"Up", {VK_UP}, 4, 170, 180}, MoveCase{"Down", {VK_DOWN}, 4, 170, 220},
                      MoveCase{"Left", {VK_LEFT}, 4, 150, 200}, MoveCase{"Right", {VK_RIGHT}, 4, 190, 200},
                      MoveCase{"UpLeft", {VK_UP, VK_LEFT}, 4, 150, 180},
                      MoveCase{"UpAndDownCancel", {VK_UP, VK_DOWN}, 4, 170, 200},
                      MoveCase{"LeftAndRightCancel", {VK_LEFT, VK_RIGHT}, 4, 170, 200},
                      MoveCase{"AllFourCancel", {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}, 4, 170, 200},
                      MoveCase{"FullSpeedDuringAttack", {VK_SPACE, VK_RIGHT}, 4, 190, 200},
                      MoveCase{"OffTheTopLeft", {VK_UP, VK_LEFT}, 200, -830, -800},
                      MoveCase{"OffTheBottomRight", {VK_DOWN, VK_RIGHT}, 200, 1170, 1200}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(ChickenTest, HeldSpaceResolvesInFrames11And21) {
    // Three mobs under the strike, so every resolution is seen as a kill.
    for (int i = 0; i < 3; ++i) {
        PlaceMob(i, 420, 410);
    }
    std::vector<int> resolvedIn;
    for (int frame = 1; frame <= 25; ++frame) {
        const int32_t killsBefore = GameStats.kills;
        Frame({VK_SPACE});
        if (GameStats.kills != killsBefore) {
            resolvedIn.push_back(frame);
        }
        // An attack starts at counter 10 and gains 1 a frame, reaching 19 in frame 10. Frame 11
        // resolves it and, with space still down, starts the next one at once, so the counter is
        // 10 again.
        if (frame == 1 || frame == 11 || frame == 21) {
            EXPECT_EQ(PlayerChicken.attacking, 1) << "frame " << frame;
            EXPECT_EQ(PlayerChicken.bodyCounter, 10) << "frame " << frame;
        }
    }
    EXPECT_EQ(resolvedIn, (std::vector<int>{11, 21}));
}

TEST_F(ChickenTest, AttackResolvesWhereTheChickenStoodBeforeThatFramesMove) {
    // At (209, 212) the strike just touches the mob at (420, 410); 5 pixels right it misses.
    struct Case {
        int moveInFrame;
        int32_t kills;
    };
    for (const Case& c : {Case{10, 0}, Case{11, 1}}) {
        // Both cases share one test body, so the globals must be restored by hand before each. The
        // positions are set afterwards because Reset would overwrite them.
        SetUp();
        PlaceMob(0, 420, 410);
        PlayerChicken.x = 209;
        PlayerChicken.y = 212;
        Frame({VK_SPACE});
        for (int frame = 2; frame <= 11; ++frame) {
            if (frame == c.moveInFrame) {
                Frame({VK_RIGHT});
            } else {
                Frame();
            }
        }
        EXPECT_EQ(GameStats.kills, c.kills) << "moved in frame " << c.moveInFrame;
        EXPECT_EQ(PlayerChicken.attacking, 0);
    }
}

TEST_F(ChickenTest, SpacePressedDuringAnAttackIsForgotten) {
    Frame({VK_SPACE});
    for (int frame = 2; frame <= 10; ++frame) {
        if (frame >= 5) {
            Frame({VK_SPACE});
        } else {
            Frame();
        }
        EXPECT_EQ(PlayerChicken.attacking, 1) << "frame " << frame;
    }
    // Space is up in frame 11, when the attack ends. Had a press from frames 5 to 10 been
    // remembered, a new attack would show here.
    for (int frame = 11; frame <= 20; ++frame) {
        Frame();
        EXPECT_EQ(PlayerChicken.attacking, 0) << "frame " << frame;
    }
    EXPECT_EQ(GameStats.combo, 0);
}

TEST_F(ChickenTest, CountersStayInRangeUnderAnyKeys) {
    for (int frame = 0; frame < 600; ++frame) {
        // An irregular rhythm of taps, holds and releases.
        const bool space = (frame * 7) % 11 < 4 || (frame / 37) % 2 == 1;
        if (space) {
            Frame({VK_SPACE});
        } else {
            Frame();
        }
        const Chicken& c = PlayerChicken;
        ASSERT_GE(c.bodyCounter, 0) << "frame " << frame;
        ASSERT_LE(c.bodyCounter, 19) << "frame " << frame;
        // Counter values 0 to 9 belong to idling and 10 to 19 to an attack, so the flag and the
        // counter must change together.
        ASSERT_EQ(c.attacking == 1, c.bodyCounter >= 10) << "frame " << frame;
        ASSERT_GE(c.footStep, 0);
        ASSERT_LE(c.footStep, 2);
        ASSERT_GE(c.footFrameA, 0);
        ASSERT_LE(c.footFrameA, 7);
        ASSERT_GE(c.footFrameB, 0);
        ASSERT_LE(c.footFrameB, 7);
    }
}

}  // namespace
