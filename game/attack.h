// Attack resolution and the game's statistics. Chicken::Update calls
// ResolveAttack once at the end of every attack; RunStage resets kills and
// combo per stage and shows all of GameStats on the head-up display.
#ifndef PPIYAK_GAME_ATTACK_H
#define PPIYAK_GAME_ATTACK_H

#include <cstdint>

struct GameStatistics {
    int32_t score;
    int32_t kills;
    int32_t combo;
    int32_t bestCombo;
    uint32_t startTime;
};

// score 0, kills 0, combo 0, bestCombo 3, startTime 0 at program start.
extern GameStatistics GameStats;

void ResolveAttack();
int32_t RectsOverlap(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1, int32_t by1, int32_t bx2,
                     int32_t by2);
int32_t MinInt(int32_t a, int32_t b);
int32_t MaxInt(int32_t a, int32_t b);

#endif
