// Attack resolution: the first live mob in pool order under the chicken's
// hit area dies; the statistics follow from each attack's outcome.
#include "game/attack.h"

#include "game/chicken.h"
#include "game/mob.h"

GameStatistics GameStats = {0, 0, 0, 3, 0};

namespace {

// Hit areas as offsets from each sprite's top-left corner, both corners inside.
constexpr int32_t CHICKEN_HIT_LEFT = 281;
constexpr int32_t CHICKEN_HIT_TOP = 223;
constexpr int32_t CHICKEN_HIT_RIGHT = 304;
constexpr int32_t CHICKEN_HIT_BOTTOM = 240;
constexpr int32_t MOB_HIT_LEFT = 20;
constexpr int32_t MOB_HIT_TOP = 14;
constexpr int32_t MOB_HIT_RIGHT = 70;
constexpr int32_t MOB_HIT_BOTTOM = 25;
constexpr int32_t POINTS_PER_KILL = 100;

// With the chicken at x 0, y 0, a mob is hit for mob.x from 211 to 284 and mob.y from 198 to 226,
// ends included.
bool UnderHitArea(const Mob& mob) {
    const int32_t cx = PlayerChicken.x;
    const int32_t cy = PlayerChicken.y;
    return RectsOverlap(cx + CHICKEN_HIT_LEFT, cy + CHICKEN_HIT_TOP, cx + CHICKEN_HIT_RIGHT, cy + CHICKEN_HIT_BOTTOM,
                        mob.x + MOB_HIT_LEFT, mob.y + MOB_HIT_TOP, mob.x + MOB_HIT_RIGHT,
                        mob.y + MOB_HIT_BOTTOM) == 1;
}

}  // namespace

void ResolveAttack() {
    for (Mob& mob : MobPool) {
        if (mob.alive == 0 || !UnderHitArea(mob)) {
            continue;
        }
        mob.Kill();
        ++GameStats.kills;
        GameStats.score += POINTS_PER_KILL;
        ++GameStats.combo;
        // Compared after the increment, so the kill just made counts towards the best.
        if (GameStats.bestCombo < GameStats.combo) {
            GameStats.bestCombo = GameStats.combo;
        }
        // One attack kills at most one mob, and leaving here also skips the combo reset below.
        return;
    }
    // Reached only when no live mob was under the hit area: a miss ends the combo but leaves
    // score, kills and bestCombo alone.
    GameStats.combo = 0;
}

// Looks for a gap on either axis and reports overlap if there is none. Each pair of corners may
// come in either order, since MinInt and MaxInt sort them.
int32_t RectsOverlap(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1, int32_t by1, int32_t bx2,
                     int32_t by2) {
    // Strict comparison, so rectangles that share just an edge overlap: right 304 against left 304
    // gives 1, against 305 gives 0.
    if (MaxInt(ax1, ax2) < MinInt(bx1, bx2)) {
        return 0;
    }
    if (MaxInt(ay1, ay2) < MinInt(by1, by2)) {
        return 0;
    }
    if (MinInt(ax1, ax2) > MaxInt(bx1, bx2)) {
        return 0;
    }
    if (MinInt(ay1, ay2) > MaxInt(by1, by2)) {
        return 0;
    }
    return 1;
}

int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }

int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
