// The player's strategy: strike the first mob the chicken can reach before an
// attack resolves; otherwise walk towards the mob that will be reachable
// soonest, keeping the chicken on the screen.
#include "tools/autoplayer/autoplayer.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "game/attack.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "platform/include/platform_control.h"

AutoplayerState Autoplayer;

namespace {

constexpr int32_t STEP = 5;             // pixels per frame, for the chicken and for a mob
constexpr int32_t ATTACK_FRAMES = 10;   // frames of movement from a space press to the strike
constexpr int32_t LAST_ATTACK_TICK = 19;
constexpr int32_t LEAVE_X = -150;       // a mob further left has walked off
// A strike at (cx, cy) kills a mob at (mx, my) when mx-284 <= cx <= mx-211 and
// my-226 <= cy <= my-198; the player aims at the middle of that band.
constexpr int32_t BAND_LEFT = 284;
constexpr int32_t BAND_RIGHT = 211;
constexpr int32_t BAND_TOP = 226;
constexpr int32_t BAND_BOTTOM = 198;
constexpr int32_t AIM_DX = (BAND_LEFT + BAND_RIGHT) / 2;
constexpr int32_t AIM_DY = (BAND_TOP + BAND_BOTTOM) / 2;
// The chicken's x is kept at or left of this, so it stays in sight; mobs are
// met as they come in from the right.
constexpr int32_t MAX_CHICKEN_X = 250;
constexpr int32_t CLOSE_ENOUGH = STEP / 2;
constexpr int32_t NEVER = INT32_MAX;

int32_t AimX(const Mob& mob, int32_t frames) { return mob.x - STEP * frames - AIM_DX; }
int32_t AimY(const Mob& mob) { return mob.y - AIM_DY; }

// Where the chicken gets walking from `from` towards `to` for some frames.
int32_t Approach(int32_t from, int32_t to, int32_t frames) {
    int32_t reach = STEP * frames;
    int32_t distance = to - from;
    if (distance > reach) return from + reach;
    if (distance < -reach) return from - reach;
    return from + distance / STEP * STEP;
}

bool CanStrike(const Mob& mob, int32_t frames) {
    int32_t mobX = mob.x - STEP * frames;  // where the mob stands when the strike lands
    if (mobX < LEAVE_X || AimX(mob, frames) > MAX_CHICKEN_X) return false;
    int32_t x = Approach(PlayerChicken.x, AimX(mob, frames), frames);
    int32_t y = Approach(PlayerChicken.y, AimY(mob), frames);
    return x >= mobX - BAND_LEFT && x <= mobX - BAND_RIGHT && y >= mob.y - BAND_TOP && y <= mob.y - BAND_BOTTOM;
}

// Rough number of frames of walking before the mob can be struck; NEVER when
// it runs away leftwards as fast as the chicken can follow.
int32_t FramesUntilStrikable(const Mob& mob) {
    int32_t reach = STEP * ATTACK_FRAMES;
    int32_t dx = AimX(mob, ATTACK_FRAMES) - PlayerChicken.x;
    int32_t dy = std::abs(AimY(mob) - PlayerChicken.y);
    if (dx < -(reach + BAND_LEFT - AIM_DX)) return NEVER;
    int32_t frames = dy > reach ? (dy - reach) / STEP : 0;
    if (dx > reach) {
        frames = std::max(frames, (dx - reach) / (2 * STEP));  // both walk towards each other
    }
    int32_t waitForScreen = (AimX(mob, ATTACK_FRAMES) - MAX_CHICKEN_X) / STEP;
    frames = std::max(frames, waitForScreen);
    if (mob.x - STEP * (frames + ATTACK_FRAMES) < LEAVE_X) return NEVER;
    return frames;
}

void Hold(int virtualKey, bool down) {
    if (Autoplayer.held[virtualKey] == (down ? 1 : 0)) return;
    Autoplayer.held[virtualKey] = down ? 1 : 0;
    platform::InjectKey(virtualKey, down);
}

void WalkTowards(int32_t x, int32_t y) {
    int32_t dx = x - PlayerChicken.x;
    int32_t dy = y - PlayerChicken.y;
    Hold(VK_RIGHT, dx > CLOSE_ENOUGH);
    Hold(VK_LEFT, dx < -CLOSE_ENOUGH);
    Hold(VK_DOWN, dy > CLOSE_ENOUGH);
    Hold(VK_UP, dy < -CLOSE_ENOUGH);
}

void FollowAttack() {
    Hold(VK_SPACE, false);
    int32_t framesLeft = LAST_ATTACK_TICK - PlayerChicken.bodyCounter;
    if (Autoplayer.target < 0 || !MobPool[Autoplayer.target].alive) {
        WalkTowards(PlayerChicken.x, PlayerChicken.y);
        return;
    }
    const Mob& mob = MobPool[Autoplayer.target];
    WalkTowards(AimX(mob, framesLeft), AimY(mob));
}

void ChooseAndAct() {
    Autoplayer.target = -1;
    if (GameStats.kills >= Autoplayer.killBudget) {
        Hold(VK_SPACE, false);
        WalkTowards(PlayerChicken.x, PlayerChicken.y);
        return;
    }
    int32_t chase = -1;
    int32_t chaseFrames = NEVER;
    for (int32_t i = 0; i < MAX_MOBS; ++i) {
        const Mob& mob = MobPool[i];
        if (!mob.alive) continue;
        if (CanStrike(mob, ATTACK_FRAMES)) {
            Autoplayer.target = i;
            Hold(VK_SPACE, true);
            WalkTowards(AimX(mob, ATTACK_FRAMES), AimY(mob));
            return;
        }
        int32_t frames = FramesUntilStrikable(mob);
        if (frames < chaseFrames) {
            chase = i;
            chaseFrames = frames;
        }
    }
    Hold(VK_SPACE, false);
    if (chase < 0) {
        WalkTowards(MAX_CHICKEN_X, PlayerChicken.y);
        return;
    }
    const Mob& mob = MobPool[chase];
    WalkTowards(std::min(AimX(mob, ATTACK_FRAMES), MAX_CHICKEN_X), AimY(mob));
}

void ReleaseHeldKeys() {
    for (int key = 0; key < 256; ++key) {
        Hold(key, false);
    }
}

}  // namespace

void ResetAutoplayer(int32_t killBudget) {
    ReleaseHeldKeys();
    Autoplayer = AutoplayerState{};
    Autoplayer.playing = 1;
    Autoplayer.killBudget = killBudget;
    Autoplayer.target = -1;
}

void ResetIdleAutoplayer() {
    ReleaseHeldKeys();
    Autoplayer = AutoplayerState{};
    Autoplayer.target = -1;
}

void AutoplayerStep() {
    if (!Autoplayer.playing) return;
    if (PlayerChicken.attacking) {
        FollowAttack();
    } else {
        ChooseAndAct();
    }
}

void InstallAutoplayer(int32_t killBudget) {
    ResetAutoplayer(killBudget);
    platform::SetPresentHook(AutoplayerStep);
}
