/*
 * Advances the shared chicken and mobs one frame and composes them into the picture, while the
 * banner size keeps its own counter.
 */
#include "bench/stage_frame.h"

#include "game/chicken.h"
#include "game/mob.h"
#include "render/frame_buffer.h"

int32_t PlaySpriteSteps() {
    PlayerChicken.Update();
    for (Mob& mob : MobPool) {
        mob.Update();
    }
    CopyBackground();
    for (Mob& mob : MobPool) {
        mob.Draw();
    }
    const int32_t liveMobs = CountLiveMobs();
    PlayerChicken.Draw();
    return liveMobs;
}

int NextBannerSize() {
    static int tick = 1;
    // Runs 2 to 99, so sizes climb 2 to 50, then fall 49 to 1.
    tick = tick < 99 ? tick + 1 : 2;
    return tick <= 50 ? tick : 100 - tick;
}
