// The whole game through WinMain on the headless backend: one stage when
// nobody plays, the HUD of a known frame, closing, the stage progression, the
// game time across stages and the clock's wrap, missing art, and nothing left
// behind at exit.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/stage.h"
#include "assets/sprite_bank.h"
#include "game/attack.h"
#include "game/mob.h"
#include "game/random.h"
#include "platform/include/platform_control.h"
#include "render/presentation.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/whole_game_fixture.h"
#include "tests/support/file_fixtures.h"
#include "tools/autoplayer/autoplayer.h"

namespace {

class GameTest : public WholeGameTest {
protected:
    void OnPresent() override {
        int32_t live = CountLiveMobs();
        if (live > lastLive) {  // only a new stage brings mobs
            ++stages;
            stageFrame = 0;
        }
        lastLive = live;
        ++stageFrame;
    }

    // Runs the game; frames run is told by the virtual clock, since each
    // paced frame takes exactly FRAME_PERIOD_MS of it and start-up far less.
    int PlayGame() {
        uint32_t start = timeGetTime();
        int exitCode = RunWinMain();
        framesRun = static_cast<int>((timeGetTime() - start) / FRAME_PERIOD_MS);
        return exitCode;
    }

    // A perfect player for tests of the progression: in a stage's first frame
    // it takes every mob out of play and credits `kills` of them.
    void TakeAllMobs(int32_t kills) {
        for (Mob& mob : MobPool) {
            mob.alive = 0;
        }
        GameStats.kills = kills;
    }

    int framesRun = 0;
    int stages = 0;
    int stageFrame = 0;  // 1 in a stage's first frame
    int32_t lastLive = 0;
};

TEST_F(GameTest, UnplayedGameEndsAfterStageOneAndLeavesNothingBehind) {
    int objectsBefore = platform::LiveGdiObjects();
    int contextsBefore = platform::LiveDeviceContexts();
    int objectsLow = INT32_MAX, objectsHigh = 0, contextsLow = INT32_MAX, contextsHigh = 0;
    onFrame = [&] {
        objectsLow = std::min(objectsLow, platform::LiveGdiObjects());
        objectsHigh = std::max(objectsHigh, platform::LiveGdiObjects());
        contextsLow = std::min(contextsLow, platform::LiveDeviceContexts());
        contextsHigh = std::max(contextsHigh, platform::LiveDeviceContexts());
    };
    EXPECT_EQ(PlayGame(), 0);
    EXPECT_EQ(stages, 1);
    EXPECT_EQ(framesRun, frames);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    EXPECT_EQ(objectsLow, objectsHigh) << "GDI objects grew during the game";
    EXPECT_EQ(contextsLow, contextsHigh) << "device contexts grew during the game";
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore);
    EXPECT_EQ(platform::LiveDeviceContexts(), contextsBefore);
}

TEST_F(GameTest, HudShowsItsFourLinesInAKnownFrame) {
    // Frame 110 of an unplayed game: the stage banner is over, no mob has
    // left yet, and about 5.45 s have passed.
    bool checked = false;
    onFrame = [&] {
        if (frames != 110) return;
        checked = true;
        Pixels actual = WindowPixels();
        Pixels expected = HudReference({ToCp949(u8"0점 게임 시간 :   5초"), ToCp949(u8"0/100마리 살해 남은몹 100마리"),
                                        ToCp949(u8"스테이지1 목표  0%/ 30%"), ToCp949(u8"어텍콤보 0 최고 3")});
        EXPECT_TRUE(RowsMatch(actual, expected, 0, 99, "hud-frame110"));
        platform::InjectCloseButton();
    };
    EXPECT_EQ(PlayGame(), 0);
    EXPECT_TRUE(checked);
}

// The window keeps its fixed outer size around a 640x480 client area, and a
// paint request is only recorded: the flag lasts until the end of its frame.
TEST_F(GameTest, WindowIsFixedAndThePaintFlagLastsOneFrame) {
    RECT outer{};
    RECT client{};
    std::vector<int32_t> paintFlag;
    onFrame = [&] {
        if (frames == 1) {
            GetWindowRect(MainWindow, &outer);
            GetClientRect(MainWindow, &client);
        }
        if (frames == 5) platform::InjectExposure();
        if (frames >= 5) paintFlag.push_back(InputState.paintRequested);
        if (frames == 7) platform::InjectCloseButton();
    };
    EXPECT_EQ(PlayGame(), 0);
    EXPECT_EQ(outer.right - outer.left, 648);
    EXPECT_EQ(outer.bottom - outer.top, 507);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    EXPECT_EQ(paintFlag, (std::vector<int32_t>{0, 1, 0}));
}

struct CloseCase {
    const char* name;
    int32_t closeAtKills;  // close once stage 1 has this many kills
    int framesAfter;       // frames run after the one whose picture saw the close
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class GameCloseTest : public GameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GameCloseTest, EndsWithinOneMoreFrame) {
    const CloseCase& c = GetParam();
    ResetAutoplayer(AUTOPLAYER_NO_LIMIT);
    int closedAt = 0;
    onFrame = [&] {
        if (closedAt == 0 && GameStats.kills >= c.closeAtKills) {
            closedAt = frames;
            platform::InjectCloseButton();
        }
    };
    EXPECT_EQ(PlayGame(), 0);
    ASSERT_NE(closedAt, 0);
    // The frame that pumps the close, and one frame of stage 2 if the quota was met.
    EXPECT_EQ(framesRun, closedAt + c.framesAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameCloseTest,
                         ::testing::Values(CloseCase{"quota_met", 30, 2}, CloseCase{"quota_missed", 5, 1}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(GameTest, StagesGrowByAHundredMobsAndTenPercentUpToAll) {
    const std::vector<std::string> stageLines = {
        u8"스테이지1 목표  0%/ 30%", u8"스테이지2 목표  0%/ 40%", u8"스테이지3 목표  0%/ 50%",
        u8"스테이지4 목표  0%/ 60%", u8"스테이지5 목표  0%/ 70%", u8"스테이지6 목표  0%/ 80%",
        u8"스테이지7 목표  0%/ 90%", u8"스테이지8 목표  0%/100%", u8"스테이지9 목표  0%/100%"};
    const int lastStage = static_cast<int>(stageLines.size());
    std::vector<int32_t> mobsPerStage;
    onFrame = [&] {
        if (stageFrame != 1) return;
        mobsPerStage.push_back(CountLiveMobs());
        EXPECT_TRUE(HudLineShows(2, ToCp949(stageLines[stages - 1]), "stage" + std::to_string(stages) + "-line3"));
        // Clear every stage but the last, which then fails.
        TakeAllMobs(stages < lastStage ? 100 * stages : 0);
    };
    EXPECT_EQ(PlayGame(), 0);
    ASSERT_EQ(stages, lastStage);
    for (int stage = 1; stage <= lastStage; ++stage) {
        EXPECT_EQ(mobsPerStage[stage - 1], 100 * stage) << "stage " << stage;
    }
}

// Line 1 counts whole seconds from the game's start, on through later stages
// and across the wrap of the millisecond clock 3 s in.
TEST_F(GameTest, GameTimeRunsOnAcrossStagesAndTheClockWrap) {
    platform::SetHeadlessClock(0xFFFFFFFFu - 3000u, 1);
    int checkedStages = 0;
    onFrame = [&] {
        if (stageFrame == 1) TakeAllMobs(stages < 3 ? 100 * stages : 0);
        // Frame f's clock reading lies a few ms past 50 * (f - 1) ms of game
        // time: whole seconds are safe to read in the middle of a second.
        if (frames % 20 != 10) return;
        char text[64];
        std::snprintf(text, sizeof text, u8"0점 게임 시간 : %3d초", (frames - 10) / 20);
        EXPECT_TRUE(HudLineShows(0, ToCp949(text), "time-frame" + std::to_string(frames)));
        checkedStages = stages;
    };
    EXPECT_EQ(PlayGame(), 0);
    EXPECT_EQ(checkedStages, 3);
}

// The generator is seeded from a clock reading of its own, taken just before
// the one that becomes the start time; stage 1 spawns from that seed.
TEST_F(GameTest, SeedsFromTheReadingBeforeTheStartTime) {
    const uint32_t step = 7;
    platform::SetHeadlessClock(123456, step);
    std::vector<Mob> spawned;
    onFrame = [&] {
        if (frames != 1) return;
        for (int i = 0; i < 100; ++i) {
            Mob mob = MobPool[i];
            mob.x += 5;  // walked once already
            spawned.push_back(mob);
        }
        platform::InjectCloseButton();
    };
    EXPECT_EQ(PlayGame(), 0);
    ASSERT_EQ(spawned.size(), 100u);

    GameRandom::srand(GameStats.startTime - step);
    for (size_t i = 0; i < spawned.size(); ++i) {
        Mob expected{};
        expected.Spawn();
        EXPECT_EQ(spawned[i].x, expected.x) << "mob " << i;
        EXPECT_EQ(spawned[i].y, expected.y) << "mob " << i;
        EXPECT_EQ(spawned[i].color, expected.color) << "mob " << i;
    }
}

enum class ArtFile { Present, Missing, Foreign };

struct MissingArtCase {
    const char* name;
    ArtFile chicken;
    ArtFile foot;
    ArtFile mob;
};

void PrintTo(const MissingArtCase& c, std::ostream* out) { *out << c.name; }

class MissingArtTest : public GameTest, public ::testing::WithParamInterface<MissingArtCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        artFolder = std::filesystem::current_path();
        playFolder = playDir.Path("");
        ASSERT_FALSE(playFolder.empty());
        std::filesystem::copy_file(artFolder / "back.pcx", playFolder / "back.pcx");
        Place("chicken.ani", GetParam().chicken);
        Place("foot.ani", GetParam().foot);
        Place("mop.ani", GetParam().mob);
        std::filesystem::current_path(playFolder);
    }
    void TearDown() override {
        std::filesystem::current_path(artFolder);
        GameTest::TearDown();
    }
    void Place(const char* name, ArtFile how) {
        if (how == ArtFile::Present) std::filesystem::copy_file(artFolder / name, playFolder / name);
        if (how == ArtFile::Foreign) {
            std::ofstream out(playFolder / name, std::ios::binary);
            out.write("Vornhaskel ANI FILE VER 1.0\0\0\0\0\0", 32);
        }
    }

    const fixtures::TempDir playDir;  // made for this run, removed with it
    std::filesystem::path artFolder;
    std::filesystem::path playFolder;
};

TEST_P(MissingArtTest, EachFailedSpriteFileHasItsBoxInLoadOrderAndTheGamePlays) {
    const MissingArtCase& c = GetParam();
    const platform::MessageBoxRecord missing{ToCp949(u8"파일업어"), ToCp949(u8"개쇅"), MB_OK};
    const platform::MessageBoxRecord foreign{ToCp949(u8"파일형식 달라"), ToCp949(u8"멀봐?"), MB_OK};
    std::vector<platform::MessageBoxRecord> expected;
    for (ArtFile how : {c.chicken, c.foot, c.mob}) {
        if (how == ArtFile::Missing) expected.push_back(missing);
        if (how == ArtFile::Foreign) expected.push_back(foreign);
    }
    onFrame = [&] {
        if (frames == 5) platform::InjectCloseButton();
    };
    EXPECT_EQ(PlayGame(), 0);
    EXPECT_EQ(framesRun, 6) << "the close is pumped in frame 6";

    const std::vector<platform::MessageBoxRecord>& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].text, expected[i].text) << "box " << i;
        EXPECT_EQ(boxes[i].caption, expected[i].caption) << "box " << i;
        EXPECT_EQ(boxes[i].type, expected[i].type) << "box " << i;
    }
    EXPECT_EQ(SpriteBank[CHICKEN_SET].frameCount > 0, c.chicken == ArtFile::Present);
    EXPECT_EQ(SpriteBank[FOOT_SET].frameCount > 0, c.foot == ArtFile::Present);
    EXPECT_EQ(SpriteBank[MOB_SET].frameCount > 0, c.mob == ArtFile::Present);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingArtTest,
    ::testing::Values(MissingArtCase{"mob_missing", ArtFile::Present, ArtFile::Present, ArtFile::Missing},
                      MissingArtCase{"all_missing", ArtFile::Missing, ArtFile::Missing, ArtFile::Missing},
                      MissingArtCase{"chicken_foreign_mob_missing", ArtFile::Foreign, ArtFile::Present,
                                     ArtFile::Missing}),
    [](const ::testing::TestParamInfo<MissingArtCase>& info) { return std::string(info.param.name); });

}  // namespace
