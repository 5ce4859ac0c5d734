// Draws 8-bit sprites into FrameBuffer with transparency, clipping and the
// one-index recolouring. The chicken and the mobs call only DrawFrame and
// DrawFrameRecolored, which look the frame up in the SpriteBank.
#ifndef PPIYAK_RENDER_BLITTER_H
#define PPIYAK_RENDER_BLITTER_H

#include <cstdint>

void BlitSprite(int x, int y, int width, int height, const uint8_t* pixels);
void BlitSpriteRecolored(int x, int y, int width, int height, uint8_t fromIndex, uint8_t toIndex,
                         const uint8_t* pixels);
void DrawFrame(int setId, int frame, int x, int y);
void DrawFrameRecolored(int setId, int frame, uint8_t fromIndex, uint8_t toIndex, int x, int y);

#endif
