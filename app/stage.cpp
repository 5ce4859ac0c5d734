// The stage loop: spawn, then frames until the result banner has run or the
// window has been closed.
#include "app/stage.h"

#include <windows.h>
#include <mmsystem.h>

#include "app/input.h"
#include "game/attack.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"
#include "render/text_overlay.h"

namespace {

constexpr int32_t BANNER_TICKS = 100;  // a banner grows up to half of this, then shrinks
constexpr int HUD_LINE_HEIGHT = 24;    // the HudFont's cell height

int QuotaMet(int mobCount, int quotaPercent) {
    return GameStats.kills * 100 / mobCount >= quotaPercent ? 1 : 0;
}

// The progression asks for 100 mobs per stage without end, but the pool holds
// MAX_MOBS records: from stage 51 on a stage spawns the whole pool.
void SpawnStageMobs(int mobCount) {
    int count = mobCount < MAX_MOBS ? mobCount : MAX_MOBS;
    for (int i = 0; i < count; ++i) {
        MobPool[i].Spawn();
    }
}

void UpdateMobs() {
    for (Mob& mob : MobPool) {
        mob.Update();
    }
}

void DrawMobs() {
    for (Mob& mob : MobPool) {
        mob.Draw();
    }
}

// Sizes 2..50, then 49..1 over the first 98 frames; nothing afterwards.
void StepStageBanner(int stage, int32_t& tick) {
    if (tick < BANNER_TICKS) {
        ++tick;
    }
    if (tick <= BANNER_TICKS / 2) {
        DrawStageBanner(stage, tick);
    } else if (tick < BANNER_TICKS) {
        DrawStageBanner(stage, BANNER_TICKS - tick);
    }
}

// Sizes 2..50, then 49..0 and -1 over 100 frames from the settlement frame;
// true once the banner has run its course.
bool StepResultBanner(int32_t& tick, uint8_t stageCleared) {
    ++tick;
    DrawResultBanner(tick <= BANNER_TICKS / 2 ? tick : BANNER_TICKS - tick, stageCleared);
    return tick > BANNER_TICKS;
}

// Busy-waits, without pumping, until a frame period has passed since the end
// of the previous wait, so a frame's own work counts towards its period.
void WaitForFramePeriod(uint32_t& lastFrameTime) {
    for (;;) {
        uint32_t now = timeGetTime();
        if (now - lastFrameTime >= FRAME_PERIOD_MS) {
            lastFrameTime = now;
            return;
        }
    }
}

}  // namespace

void DrawHud(int stage, int mobCount, int quotaPercent, int32_t liveMobs) {
    char text[100];
    // Unsigned difference: right across the wrap of the millisecond clock.
    uint32_t seconds = (timeGetTime() - GameStats.startTime) / 1000;
    wsprintfA(text, HUD_SCORE_FORMAT, GameStats.score, static_cast<int>(seconds));
    DrawOutlinedText(0, 0, text);
    wsprintfA(text, HUD_KILLS_FORMAT, GameStats.kills, mobCount, liveMobs);
    DrawOutlinedText(0, HUD_LINE_HEIGHT, text);
    wsprintfA(text, HUD_STAGE_FORMAT, stage, GameStats.kills * 100 / mobCount, quotaPercent);
    DrawOutlinedText(0, 2 * HUD_LINE_HEIGHT, text);
    wsprintfA(text, HUD_COMBO_FORMAT, GameStats.combo, GameStats.bestCombo);
    DrawOutlinedText(0, 3 * HUD_LINE_HEIGHT, text);
}

int RunStage(int stage, int mobCount, int quotaPercent) {
    int32_t stageBannerTick = 1;
    int32_t resultBannerTick = 1;
    uint8_t settled = 0;
    uint8_t stageCleared = 0;
    uint8_t endMark = 0;
    uint32_t lastFrameTime = timeGetTime();
    GameStats.kills = 0;
    GameStats.combo = 0;
    SpawnStageMobs(mobCount);

    while (!endMark) {
        PumpMessages();
        PlayerChicken.Update();
        UpdateMobs();
        if (InputState.quitRequested) {
            endMark = 1;  // the frame still runs to its end
        }
        CopyBackground();
        DrawMobs();
        int32_t liveMobs = CountLiveMobs();
        if (!settled && liveMobs == 0) {
            settled = 1;
            stageCleared = static_cast<uint8_t>(QuotaMet(mobCount, quotaPercent));
        }
        PlayerChicken.Draw();
        PresentFrame();
        DrawHud(stage, mobCount, quotaPercent, liveMobs);
        StepStageBanner(stage, stageBannerTick);
        if (settled && StepResultBanner(resultBannerTick, stageCleared)) {
            endMark = 1;
        }
        FlipToWindow();
        InputState.paintRequested = 0;
        WaitForFramePeriod(lastFrameTime);
    }
    return QuotaMet(mobCount, quotaPercent);
}
