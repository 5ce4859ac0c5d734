// The state the game has built before its first stage, for the benchmarks: a
// window (headless unless asked otherwise) running the game's WindowProc, the
// HUD font, the off-screen DC, the game's art read from the build's art folder,
// Palette16 and a seeded generator. Each benchmark prepares it on entry and releases it on exit.
#ifndef PPIYAK_BENCH_GAME_SETUP_H
#define PPIYAK_BENCH_GAME_SETUP_H

#include <cstdint>

#include "platform/include/platform_control.h"

// False when an art file is missing or foreign.
bool PrepareGame(uint32_t seed, platform::Backend backend = platform::Backend::Headless);
void ReleaseGame();

#endif
