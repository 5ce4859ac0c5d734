// The game as a stage finds it, for the end-to-end tests and the benchmarks
// that call RunStage or a frame's steps themselves: the globals back to their
// values at program start, then what WinMain and RunGame set up before stage 1.
#ifndef PPIYAK_TOOLS_AUTOPLAYER_GAME_SESSION_H
#define PPIYAK_TOOLS_AUTOPLAYER_GAME_SESSION_H

#include <cstdint>

// Chicken, mob pool, statistics, input record, sprite bank (its blocks freed)
// and background as the program starts with them.
void ResetGameGlobals();

// The window with the game's WindowProc, the HUD font, the off-screen DC, the
// art from artDir, Palette16, the generator seeded with seed, and the start
// time. False when an art file is missing or foreign.
bool StartGameSession(uint32_t seed, const char* artDir);

// Releases what StartGameSession made, in WinMain's order, and the art.
void EndGameSession();

#endif
