// A small player for the end-to-end tests, the benchmarks and the screenshot
// tool. After each frame it reads PlayerChicken, MobPool and GameStats and
// presses arrows and space on the headless window for the next frame; call
// AutoplayerStep from the layer's present hook, or let InstallAutoplayer do it.
#ifndef PPIYAK_TOOLS_AUTOPLAYER_H
#define PPIYAK_TOOLS_AUTOPLAYER_H

#include <cstdint>

constexpr int32_t AUTOPLAYER_NO_LIMIT = INT32_MAX;

struct AutoplayerState {
    uint8_t playing;     // 0: press nothing at all
    int32_t killBudget;  // no attack is started once the stage has this many kills
    int32_t target;      // the pool index being struck at, -1 for none
    uint8_t held[256];   // the keys this player holds down, by virtual-key code
};

extern AutoplayerState Autoplayer;

// Starts afresh, releasing the keys it held: playing with a kill budget per
// stage, or idle.
void ResetAutoplayer(int32_t killBudget);
void ResetIdleAutoplayer();

// Decides the keys for the next frame from the state the last frame left.
void AutoplayerStep();

// ResetAutoplayer, then AutoplayerStep after every presented frame.
void InstallAutoplayer(int32_t killBudget);

#endif
