// The mob pool: spawning at random spots right of the screen, walking left,
// retiring past the left edge, and drawing in each mob's own colour.
#include "game/mob.h"

#include "assets/sprite_bank.h"
#include "game/random.h"
#include "render/blitter.h"
#include "render/palette.h"

Mob MobPool[MAX_MOBS];

namespace {

constexpr int32_t STEP = 5;
constexpr int32_t LEFT_LIMIT = -150;  // a mob whose x falls below this has left
constexpr uint8_t TICKS_PER_FRAME = 3;  // the frame advances when tick passes this
constexpr uint8_t LAST_FRAME = 7;

}  // namespace

void Mob::Spawn() {
    alive = 1;
    x = GameRandom::rand() % 100 * 100 + 650;
    y = GameRandom::rand() % 240 + 310;
    frame = 0;
    // 255 is the transparent index, so the colour stops short of it.
    color = static_cast<uint8_t>(GameRandom::rand() % 255);
}

void Mob::Kill() {
    // The record keeps this tick into its next life.
    tick = static_cast<uint8_t>(GameRandom::rand() % 8);
    alive = 0;
}

void Mob::Update() {
    if (alive == 0) {
        return;
    }
    ++tick;
    x -= STEP;
    if (tick > TICKS_PER_FRAME) {
        tick = 0;
        ++frame;
        if (frame > LAST_FRAME) {
            frame = 0;
        }
    }
    if (x < LEFT_LIMIT) {
        alive = 0;
    }
}

void Mob::Draw() {
    if (alive == 0) {
        return;
    }
    DrawFrameRecolored(MOB_SET, frame, RECOLOR_INDEX, color, x, y);
}

int32_t CountLiveMobs() {
    int32_t count = 0;
    for (const Mob& mob : MobPool) {
        if (mob.alive == 1) {
            ++count;
        }
    }
    return count;
}

void SpawnMobs(int32_t n) {
    int32_t spawned = 0;
    for (Mob& mob : MobPool) {
        if (spawned >= n) {
            return;
        }
        if (mob.alive == 0) {
            mob.Spawn();
            ++spawned;
        }
    }
}
