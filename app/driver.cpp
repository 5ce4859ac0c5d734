// The game driver: start-up of the game's own state, then the stages.
#include "app/driver.h"

#include <windows.h>
#include <mmsystem.h>

#include "app/stage.h"
#include "assets/pcx.h"
#include "assets/sprite_bank.h"
#include "game/attack.h"
#include "game/random.h"
#include "render/frame_buffer.h"
#include "render/palette.h"
#include "render/presentation.h"

void RunGame() {
    InitFrameBuffer();
    BuildRowOffsets();
    // The loaders report a missing or foreign file themselves; the game goes
    // on with whatever the bank and the background hold.
    ClearSpriteBank();
    LoadAniFile(CHICKEN_SET, "chicken.ani");
    LoadAniFile(FOOT_SET, "foot.ani");
    LoadAniFile(MOB_SET, "mop.ani");
    LoadPcxBackground("back.pcx");
    BuildPalette16();
    GameRandom::srand(timeGetTime());

    int stage = 1;
    int mobCount = 100;
    int quotaPercent = 30;
    // A reading of its own, so loading time is not counted as game time.
    GameStats.startTime = timeGetTime();
    while (RunStage(stage, mobCount, quotaPercent)) {
        mobCount += 100;
        quotaPercent += 10;
        if (quotaPercent >= 100) {
            quotaPercent = 100;
        }
        ++stage;
    }
    FreeSpriteBank();
}
