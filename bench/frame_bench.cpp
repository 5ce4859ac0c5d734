// The work of one frame of the stage loop, all but the pacing wait, on the
// headless backend with the game's art, at 100, 400 and 5000 mobs in play
// (5000: stage 50's whole pool, most of it still off the right edge).
// RunStage has no call for one frame alone, so its steps are called here in
// its order; the autoplayer picks the next frame's keys with the timer stopped.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>

#include "app/input.h"
#include "app/stage.h"
#include "assets/sprite_bank.h"
#include "bench/game_setup.h"
#include "bench/stage_frame.h"
#include "game/attack.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "game/random.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"
#include "render/text_overlay.h"
#include "tools/autoplayer/autoplayer.h"

namespace {

constexpr uint32_t SEED = 20061218;
// After this many frames the first mobs have crossed the screen and it is as
// full as it gets; the following frames are then played over and over.
constexpr int WARM_UP_FRAMES = 150;
constexpr int REPLAY_FRAMES = 100;

// Everything a frame changes, taken right after a frame, when the queue is
// empty and the keys the autoplayer holds are those InputState shows.
struct Snapshot {
    Mob pool[MAX_MOBS];
    Chicken chicken;
    GameStatistics stats;
    InputRecord input;
    AutoplayerState player;
};
Snapshot Saved;

// The generator is seeded afresh on both sides, so every replay draws alike.
void SaveSnapshot() {
    std::copy(MobPool, MobPool + MAX_MOBS, Saved.pool);
    Saved.chicken = PlayerChicken;
    Saved.stats = GameStats;
    Saved.input = InputState;
    Saved.player = Autoplayer;
    GameRandom::srand(SEED);
}

void RestoreSnapshot() {
    std::copy(Saved.pool, Saved.pool + MAX_MOBS, MobPool);
    PlayerChicken = Saved.chicken;
    GameStats = Saved.stats;
    InputState = Saved.input;
    Autoplayer = Saved.player;
    GameRandom::srand(SEED);
}

struct Stage {
    int number;
    int mobCount;
    int quotaPercent;
};

void FrameWork(const Stage& stage) {
    PumpMessages();
    const int32_t liveMobs = PlaySpriteSteps();
    PresentFrame();

    DrawHud(stage.number, stage.mobCount, stage.quotaPercent, liveMobs);
    DrawStageBanner(stage.number, NextBannerSize());

    FlipToWindow();
    InputState.paintRequested = 0;
}

// Live mobs of which some pixel column lies on the screen as a frame starts.
int32_t MobsOnScreen() {
    int32_t count = 0;
    for (const Mob& mob : MobPool) {
        const int32_t width = SpriteBank[MOB_SET].width[mob.frame];
        count += mob.alive && mob.x > -width && mob.x < SCREEN_WIDTH ? 1 : 0;
    }
    return count;
}

void FrameWorkAtMobs(benchmark::State& state) {
    const int32_t mobCount = static_cast<int32_t>(state.range(0));
    const int32_t number = mobCount / 100;
    const Stage stage{number, mobCount, number < 8 ? 20 + 10 * number : 100};
    if (!PrepareGame(SEED)) {
        state.SkipWithError("the art files are missing; build ppiyak_art_files");
        return;
    }
    GameStats.kills = 0;
    GameStats.combo = 0;
    SpawnMobs(mobCount);
    ResetAutoplayer(AUTOPLAYER_NO_LIMIT);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        AutoplayerStep();
        FrameWork(stage);
    }
    SaveSnapshot();

    int replayed = 0;
    int64_t onScreen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (replayed == REPLAY_FRAMES) {
            RestoreSnapshot();
            replayed = 0;
        }
        onScreen += MobsOnScreen();
        AutoplayerStep();
        state.ResumeTiming();
        FrameWork(stage);
        ++replayed;
    }
    state.counters["on_screen"] = benchmark::Counter(static_cast<double>(onScreen), benchmark::Counter::kAvgIterations);
    ReleaseGame();
}

BENCHMARK(FrameWorkAtMobs)->Arg(100)->Arg(400)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
