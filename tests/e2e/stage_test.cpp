// RunStage end to end on the headless backend: the quota at its edges, the
// banners and the settlement frame seen in the pictures, the order of a
// frame's steps where it shows (drawing, attack against movement), closing,
// the pool limit, and what carries over from one stage to the next.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/stage.h"
#include "assets/sprite_bank.h"
#include "game/attack.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "platform/include/platform_control.h"
#include "render/palette.h"
#include "render/presentation.h"
#include "render/text_overlay.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/headless_fixture.h"
#include "tools/autoplayer/autoplayer.h"

namespace {

constexpr uint32_t SEED = 20240611;

class StageTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ResetGameGlobals();
        StartGameSession(SEED, ".");
        platform::SetPresentHook([this] {
            ++frames;
            if (onFrame) onFrame();
        });
    }
    void TearDown() override {
        platform::SetPresentHook(nullptr);
        EndGameSession();
        HeadlessTest::TearDown();
    }

    // Frames run by the stage, from the virtual clock: each paced frame takes
    // exactly FRAME_PERIOD_MS of it, and a window that is gone shows no picture.
    int RunStageCountingFrames(int stage, int mobCount, int quotaPercent, int& result) {
        uint32_t start = timeGetTime();
        result = RunStage(stage, mobCount, quotaPercent);
        return static_cast<int>((timeGetTime() - start) / FRAME_PERIOD_MS);
    }

    int frames = 0;  // pictures presented
    std::function<void()> onFrame;
};

TEST(HudFormats, AreTheGameTexts) {
    EXPECT_EQ(HUD_SCORE_FORMAT, ToCp949(u8"%d점 게임 시간 : %3d초"));
    EXPECT_EQ(HUD_KILLS_FORMAT, ToCp949(u8"%d/%d마리 살해 남은몹 %d마리"));
    EXPECT_EQ(HUD_STAGE_FORMAT, ToCp949(u8"스테이지%d 목표%3d%%/%3d%%"));
    EXPECT_EQ(HUD_COMBO_FORMAT, ToCp949(u8"어텍콤보 %d 최고 %d"));
}

struct QuotaCase {
    const char* name;
    int stage;
    int mobCount;
    int quotaPercent;
    int kills;
    int cleared;
    const char* killsLine;  // HUD lines 2 and 3 once the stage is settled
    const char* stageLine;
};

void PrintTo(const QuotaCase& c, std::ostream* out) { *out << c.name; }

class StageQuotaTest : public StageTest, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(StageQuotaTest, SettlesOnTheTruncatedPercentOfItsOwnMobs) {
    const QuotaCase& c = GetParam();
    ResetAutoplayer(c.kills);
    bool settledSeen = false;
    onFrame = [&] {
        if (!settledSeen && CountLiveMobs() == 0) {
            settledSeen = true;
            EXPECT_TRUE(HudLineShows(1, ToCp949(c.killsLine), std::string(c.name) + "-line2"));
            EXPECT_TRUE(HudLineShows(2, ToCp949(c.stageLine), std::string(c.name) + "-line3"));
        }
        AutoplayerStep();
    };
    int result = RunStage(c.stage, c.mobCount, c.quotaPercent);
    EXPECT_TRUE(settledSeen);
    EXPECT_EQ(GameStats.kills, c.kills);
    EXPECT_EQ(GameStats.score, 100 * c.kills);
    EXPECT_EQ(result, c.cleared);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, StageQuotaTest,
    ::testing::Values(
        QuotaCase{"stage1_30", 1, 100, 30, 30, 1, u8"30/100마리 살해 남은몹 0마리", u8"스테이지1 목표 30%/ 30%"},
        QuotaCase{"stage1_29", 1, 100, 30, 29, 0, u8"29/100마리 살해 남은몹 0마리", u8"스테이지1 목표 29%/ 30%"},
        QuotaCase{"stage2_80", 2, 200, 40, 80, 1, u8"80/200마리 살해 남은몹 0마리", u8"스테이지2 목표 40%/ 40%"},
        QuotaCase{"stage2_79", 2, 200, 40, 79, 0, u8"79/200마리 살해 남은몹 0마리", u8"스테이지2 목표 39%/ 40%"}),
    [](const ::testing::TestParamInfo<QuotaCase>& info) { return std::string(info.param.name); });

// Every mob walks off: the stage settles at 0 % in the frame the last one
// leaves, and the two banners run their sizes frame by frame.
TEST_F(StageTest, UnplayedStageFailsWithItsBannersInOrder) {
    std::vector<int> stageSizes;
    for (int size = 2; size <= 50; ++size) stageSizes.push_back(size);
    for (int size = 49; size >= 1; --size) stageSizes.push_back(size);
    std::vector<int> resultSizes = stageSizes;
    resultSizes.push_back(0);
    resultSizes.push_back(-1);

    int lastLeavingFrame = 0;
    int settledAt = 0;
    bool picturesDiffer = false;
    onFrame = [&] {
        if (frames == 1) {
            // A mob spawned at x leaves in its update number (x + 150) / 5 + 1.
            int32_t spawnX = 0;
            for (const Mob& mob : MobPool) {
                if (mob.alive) spawnX = std::max(spawnX, mob.x + 5);
            }
            lastLeavingFrame = (spawnX + 150) / 5 + 1;
        }
        if (settledAt == 0 && CountLiveMobs() == 0) settledAt = frames;
        if (picturesDiffer) return;

        Pixels actual = WindowPixels();
        PresentFrame();
        if (frames <= static_cast<int>(stageSizes.size())) DrawStageBanner(1, stageSizes[frames - 1]);
        if (settledAt != 0) {
            size_t index = static_cast<size_t>(frames - settledAt);
            ASSERT_LT(index, resultSizes.size()) << "the result banner runs past its 100 frames";
            DrawResultBanner(resultSizes[index], 0);
        }
        // The banners lie below the HUD.
        ::testing::AssertionResult same =
            RowsMatch(actual, OffscreenPixels(), 100, 479, "banners-frame" + std::to_string(frames));
        if (!same) {
            picturesDiffer = true;
            ADD_FAILURE() << "frame " << frames << ": " << same.message();
        }
    };
    ResetIdleAutoplayer();
    int result = RunStage(1, 100, 30);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(GameStats.kills, 0);
    EXPECT_EQ(settledAt, lastLeavingFrame);
    EXPECT_EQ(frames, settledAt + 99);
}

struct CloseCase {
    const char* name;
    int32_t killBudget;   // the autoplayer's, or -1 for an idle player
    int32_t closeAtKills;  // close the window once the stage has this many kills...
    int closeAtFrame;      // ...or at this frame
    int result;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class StageCloseTest : public StageTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(StageCloseTest, EndsAfterTheFrameThatSeesTheCloseWithTheQuotaSoFar) {
    const CloseCase& c = GetParam();
    if (c.killBudget < 0) {
        ResetIdleAutoplayer();
    } else {
        ResetAutoplayer(c.killBudget);
    }
    int closedAt = 0;
    onFrame = [&] {
        if (closedAt != 0) return;
        if ((c.closeAtKills > 0 && GameStats.kills >= c.closeAtKills) || frames == c.closeAtFrame) {
            closedAt = frames;
            platform::InjectCloseButton();
            return;
        }
        AutoplayerStep();
    };
    int result = -1;
    int framesRun = RunStageCountingFrames(1, 100, 30, result);

    ASSERT_NE(closedAt, 0);
    EXPECT_EQ(framesRun, closedAt + 1);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(InputState.quitRequested, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageCloseTest,
    ::testing::Values(CloseCase{"quota_met", AUTOPLAYER_NO_LIMIT, 30, 0, 1},
                      CloseCase{"quota_missed", AUTOPLAYER_NO_LIMIT, 12, 0, 0},
                      CloseCase{"unplayed", -1, 0, 50, 0}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

struct MenuKeyCase {
    const char* name;
    int key;
};

class StageMenuKeyTest : public StageTest, public ::testing::WithParamInterface<MenuKeyCase> {};

// A lone tap of Alt or F10 asks for the menu; the game declines it, so the
// frames go on and the keys after the tap still steer the chicken (in menu
// mode they would go to the menu).
TEST_P(StageMenuKeyTest, LoneTapNeitherStopsFramesNorTakesKeys) {
    const int key = GetParam().key;
    int32_t xAtTap = 0;
    onFrame = [&] {
        if (frames == 10) {
            xAtTap = PlayerChicken.x;
            platform::InjectKey(key, true);
            platform::InjectKey(key, false);
            platform::InjectKey(VK_RIGHT, true);
        }
        if (frames == 20) {
            platform::InjectKey(VK_RIGHT, false);
            platform::InjectCloseButton();
        }
    };
    int result = -1;
    EXPECT_EQ(RunStageCountingFrames(1, 100, 30, result), 21);
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(PlayerChicken.x, xAtTap + 10 * 5) << "ten frames with Right held";
}

INSTANTIATE_TEST_SUITE_P(Keys, StageMenuKeyTest,
                         ::testing::Values(MenuKeyCase{"alt", VK_MENU}, MenuKeyCase{"f10", VK_F10}),
                         [](const ::testing::TestParamInfo<MenuKeyCase>& info) { return std::string(info.param.name); });

// From stage 51 on the progression asks for more mobs than the pool holds.
TEST_F(StageTest, StageBeyondThePoolSpawnsTheWholePool) {
    int32_t liveAtStart = 0;
    onFrame = [&] {
        if (frames != 1) return;
        liveAtStart = CountLiveMobs();
        EXPECT_TRUE(HudLineShows(1, ToCp949(u8"0/5100마리 살해 남은몹 5000마리"), "stage51-line2"));
        platform::InjectCloseButton();
    };
    EXPECT_EQ(RunStage(51, 5100, 100), 0);
    EXPECT_EQ(liveAtStart, MAX_MOBS);
}

// The chicken is never reset: its place and an attack under way go on into
// the next stage, while kills and combo start again.
TEST_F(StageTest, ChickenAndItsAttackCarryOverToTheNextStage) {
    ResetAutoplayer(AUTOPLAYER_NO_LIMIT);
    int settledAt = 0;
    onFrame = [&] {
        if (settledAt == 0 && CountLiveMobs() == 0) {
            settledAt = frames;
            ResetIdleAutoplayer();  // stand still from here on
        }
        if (settledAt == 0) {
            AutoplayerStep();
            return;
        }
        // Space for the stage's last frame only.
        if (frames == settledAt + 98) platform::InjectKey(VK_SPACE, true);
        if (frames == settledAt + 99) platform::InjectKey(VK_SPACE, false);
    };
    ASSERT_EQ(RunStage(1, 100, 30), 1);
    ASSERT_EQ(PlayerChicken.attacking, 1);
    ASSERT_EQ(PlayerChicken.bodyCounter, 10);
    int32_t x = PlayerChicken.x;
    int32_t y = PlayerChicken.y;
    int32_t bestCombo = GameStats.bestCombo;
    int32_t score = GameStats.score;

    int stageFrames = 0;
    onFrame = [&] {
        ++stageFrames;
        if (stageFrames == 1) {
            EXPECT_EQ(PlayerChicken.attacking, 1);
            EXPECT_EQ(PlayerChicken.bodyCounter, 11);
            EXPECT_EQ(PlayerChicken.x, x);
            EXPECT_EQ(PlayerChicken.y, y);
            EXPECT_EQ(GameStats.kills, 0);
            EXPECT_EQ(GameStats.combo, 0);
            EXPECT_EQ(GameStats.bestCombo, bestCombo);
            EXPECT_EQ(GameStats.score, score);
        }
        if (stageFrames == 10) {
            EXPECT_EQ(PlayerChicken.attacking, 0) << "the carried attack resolves in the tenth frame";
            platform::InjectCloseButton();
        }
    };
    RunStage(2, 200, 40);
    EXPECT_EQ(stageFrames, 10);
}

// Where the chicken and a mob overlap, the chicken is drawn over the mob:
// mob 0 is placed for frame 2 on the chicken's body, away from foot B, the
// HUD and the stage banner.
TEST_F(StageTest, ChickenIsDrawnOverAMob) {
    int overlaps = 0;
    onFrame = [&] {
        if (frames == 1) {
            MobPool[0].x = PlayerChicken.x + 25 + 5;  // it walks 5 in frame 2
            MobPool[0].y = PlayerChicken.y + 20;
            return;
        }
        if (frames != 2) return;
        const Pixels actual = WindowPixels();
        const Mob& mob = MobPool[0];
        const SpriteSet& mobs = SpriteBank[MOB_SET];
        const SpriteSet& bodies = SpriteBank[CHICKEN_SET];
        const SpriteSet& feet = SpriteBank[FOOT_SET];
        const int body = PlayerChicken.bodyCounter / 5;
        ASSERT_EQ(body, 0);
        const int footBX = PlayerChicken.x + 30, footBY = PlayerChicken.y + 88;  // body frame 0
        for (int j = 0; j < mobs.height[mob.frame]; ++j) {
            for (int k = 0; k < mobs.width[mob.frame]; ++k) {
                const int x = mob.x + k, y = mob.y + j;
                if (y < 100 || (x >= 290 && x < 350 && y >= 225 && y < 255)) continue;  // HUD, banner
                if (mobs.pixels[mob.frame][j * mobs.width[mob.frame] + k] == TRANSPARENT_INDEX) continue;
                const int bx = x - PlayerChicken.x, by = y - PlayerChicken.y;
                if (bx < 0 || by < 0 || bx >= bodies.width[body] || by >= bodies.height[body]) continue;
                const uint8_t c = bodies.pixels[body][by * bodies.width[body] + bx];
                if (c == TRANSPARENT_INDEX) continue;
                const int fx = x - footBX, fy = y - footBY;
                if (fx >= 0 && fy >= 0 && fx < feet.width[PlayerChicken.footFrameB] &&
                    fy < feet.height[PlayerChicken.footFrameB])
                    continue;
                ++overlaps;
                const uint8_t* rgb = BasePalette[c];
                auto widen = [](uint8_t c6) { return uint32_t((c6 >> 1) << 3 | (c6 >> 1) >> 2); };
                const uint32_t wanted = widen(rgb[0]) << 16 | widen(rgb[1]) << 8 | widen(rgb[2]);
                ASSERT_EQ(actual[y * 640 + x], wanted) << "at (" << x << ", " << y << ") the mob covers the chicken";
            }
        }
        platform::InjectCloseButton();
    };
    ResetIdleAutoplayer();
    RunStage(1, 100, 30);
    EXPECT_GT(overlaps, 100) << "the mob was not placed on the chicken's body";
}

struct AttackOrderCase {
    const char* name;
    int32_t mobOffsetX;  // mob 0's x less the chicken's x before the resolving frame
    int heldKey;         // held during the resolving frame, 0 for none
    int killed;
};

void PrintTo(const AttackOrderCase& c, std::ostream* out) { *out << c.name; }

class StageAttackOrderTest : public StageTest, public ::testing::WithParamInterface<AttackOrderCase> {};

// An attack started in frame 2 resolves in frame 12 against the places drawn
// in frame 11: before the mobs walk and before the chicken moves in frame 12.
// A mob at x + 211 is at the right end of the chicken's reach, at x + 289 one
// step beyond its left end.
TEST_P(StageAttackOrderTest, AttackResolvesWhereTheLastFrameShowedThem) {
    const AttackOrderCase& c = GetParam();
    int32_t kills = -1;
    onFrame = [&] {
        if (frames == 1) platform::InjectKey(VK_SPACE, true);
        if (frames == 2) platform::InjectKey(VK_SPACE, false);
        if (frames == 11) {
            ASSERT_EQ(PlayerChicken.attacking, 1);
            MobPool[0].x = PlayerChicken.x + c.mobOffsetX;
            MobPool[0].y = PlayerChicken.y + 210;
            if (c.heldKey != 0) platform::InjectKey(c.heldKey, true);
        }
        if (frames == 12) {
            EXPECT_EQ(PlayerChicken.attacking, 0);
            kills = GameStats.kills;
            platform::InjectCloseButton();
        }
    };
    ResetIdleAutoplayer();
    RunStage(1, 100, 30);
    EXPECT_EQ(kills, c.killed);
    EXPECT_EQ(MobPool[0].alive, c.killed ? 0 : 1);
    EXPECT_EQ(GameStats.combo, c.killed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageAttackOrderTest,
    ::testing::Values(AttackOrderCase{"mob_at_the_right_end", 211, 0, 1},
                      AttackOrderCase{"mob_one_step_beyond_the_left_end", 289, 0, 0},
                      AttackOrderCase{"right_end_while_moving_right", 211, VK_RIGHT, 1},
                      AttackOrderCase{"left_end_while_moving_left", 284, VK_LEFT, 1}),
    [](const ::testing::TestParamInfo<AttackOrderCase>& info) { return std::string(info.param.name); });

struct OutcomeCase {
    const char* name;
    int32_t kills;
    int result;
    const char* banner;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class StageOutcomeTest : public StageTest, public ::testing::WithParamInterface<OutcomeCase> {};

// From the settlement frame on, the result banner grows from size 2 to 50 and
// shrinks to 0, then shows nothing on its last frame (size -1): a font of
// 2 * size + 12 by size + 6 at (320 - bytes * size / 2, 240 - size / 2).
TEST_P(StageOutcomeTest, ResultBannerShowsTheOutcome) {
    const OutcomeCase& c = GetParam();
    ResetAutoplayer(c.kills);
    int settledAt = 0;
    bool picturesDiffer = false;
    onFrame = [&] {
        if (settledAt == 0 && CountLiveMobs() == 0) settledAt = frames;
        if (settledAt == 0) {
            AutoplayerStep();
            return;
        }
        if (picturesDiffer) return;
        const int tick = frames - settledAt + 2;
        const int size = tick <= 50 ? tick : 100 - tick;
        const Pixels actual = WindowPixels();
        PresentFrame();
        const std::string text = c.banner;
        if (size >= 0) {
            DrawBannerReference(text, 2 * size + 12, size + 6, 320 - static_cast<int>(text.size()) * size / 2,
                                240 - size / 2);
        }
        ::testing::AssertionResult same =
            RowsMatch(actual, OffscreenPixels(), 100, 479, std::string(c.name) + "-frame" + std::to_string(frames));
        if (!same) {
            picturesDiffer = true;
            ADD_FAILURE() << "size " << size << ": " << same.message();
        }
    };
    EXPECT_EQ(RunStage(1, 100, 30), c.result);
    ASSERT_NE(settledAt, 0);
    EXPECT_EQ(frames, settledAt + 99);
    EXPECT_EQ(GameStats.kills, c.kills);
}

INSTANTIATE_TEST_SUITE_P(Cases, StageOutcomeTest,
                         ::testing::Values(OutcomeCase{"cleared", 30, 1, "STAGE CLEAR!!"},
                                           OutcomeCase{"failed", 29, 0, "STAGE FAILED!!"}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

struct GameTimeCase {
    const char* name;
    uint32_t elapsedMs;  // since the game's start when the stage begins
    const char* line;    // HUD line 1 in the stage's first frame
};

void PrintTo(const GameTimeCase& c, std::ostream* out) { *out << c.name; }

class StageGameTimeTest : public StageTest, public ::testing::WithParamInterface<GameTimeCase> {};

// Line 1 shows whole seconds, (now - start) / 1000, padded to three places.
// Each case lies half a second past a whole second, clear of the few
// milliseconds the first frame reads from the clock.
TEST_P(StageGameTimeTest, HudShowsWholeSecondsSinceTheGameStarted) {
    const GameTimeCase& c = GetParam();
    platform::SetHeadlessClock(5000000, 1);
    GameStats.startTime = 5000000 - c.elapsedMs;
    bool checked = false;
    onFrame = [&] {
        if (frames != 1) return;
        checked = true;
        EXPECT_TRUE(HudLineShows(0, ToCp949(c.line), std::string("time-") + c.name));
        platform::InjectCloseButton();
    };
    RunStage(1, 100, 30);
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageGameTimeTest,
    ::testing::Values(GameTimeCase{"half_a_second", 500, u8"0점 게임 시간 :   0초"},
                      GameTimeCase{"a_minute", 60500, u8"0점 게임 시간 :  60초"},
                      GameTimeCase{"three_places", 999500, u8"0점 게임 시간 : 999초"},
                      GameTimeCase{"four_places", 4194500, u8"0점 게임 시간 : 4194초"}),
    [](const ::testing::TestParamInfo<GameTimeCase>& info) { return std::string(info.param.name); });

}  // namespace
