#include "render/blitter.h"

#include "assets/sprite_bank.h"
#include "render/frame_buffer.h"
#include "render/palette.h"

// Every source pixel advances the source index, drawn, transparent or clipped,
// so each row starts at its own first byte. Clipping is per pixel: the loops
// always cover the whole sprite.
void BlitSprite(int x, int y, int width, int height, const uint8_t* pixels) {
    int i = 0;
    for (int j = 0; j < height; ++j) {
        for (int k = 0; k < width; ++k) {
            const uint8_t c = pixels[i];
            if (c != TRANSPARENT_INDEX && x + k >= 0 && y + j >= 0 && x + k < SCREEN_WIDTH &&
                y + j < SCREEN_HEIGHT) {
                FrameBuffer[RowOffsets[y + j] + x + k] = Palette16[c];
            }
            ++i;
        }
    }
}

// As BlitSprite, but fromIndex is drawn in the colour of toIndex. Transparency
// is tested first, so 255 is never drawn even as fromIndex.
void BlitSpriteRecolored(int x, int y, int width, int height, uint8_t fromIndex, uint8_t toIndex,
                         const uint8_t* pixels) {
    int i = 0;
    for (int j = 0; j < height; ++j) {
        for (int k = 0; k < width; ++k) {
            const uint8_t c = pixels[i];
            if (c != TRANSPARENT_INDEX && x + k >= 0 && y + j >= 0 && x + k < SCREEN_WIDTH &&
                y + j < SCREEN_HEIGHT) {
                FrameBuffer[RowOffsets[y + j] + x + k] = Palette16[c == fromIndex ? toIndex : c];
            }
            ++i;
        }
    }
}

// A slot never loaded is 0 x 0 and draws nothing; its null pointer is not read.
void DrawFrame(int setId, int frame, int x, int y) {
    const SpriteSet& set = SpriteBank[setId];
    BlitSprite(x, y, set.width[frame], set.height[frame], set.pixels[frame]);
}

void DrawFrameRecolored(int setId, int frame, uint8_t fromIndex, uint8_t toIndex, int x, int y) {
    const SpriteSet& set = SpriteBank[setId];
    BlitSpriteRecolored(x, y, set.width[frame], set.height[frame], fromIndex, toIndex, set.pixels[frame]);
}
