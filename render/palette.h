// The game's one built-in palette and its RGB555 form. BuildPalette16 runs once
// at start-up (RunGame); Palette16 is the only colour conversion in the game.
#ifndef PPIYAK_RENDER_PALETTE_H
#define PPIYAK_RENDER_PALETTE_H

#include <cstdint>

constexpr uint8_t TRANSPARENT_INDEX = 255;  // sprite pixels never drawn
constexpr uint8_t RECOLOR_INDEX = 146;      // drawn in a mob's own colour

// Red, green, blue, each 0..63.
extern const uint8_t BasePalette[256][3];
extern uint16_t Palette16[256];

void BuildPalette16();

#endif
