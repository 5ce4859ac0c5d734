#include "render/frame_buffer.h"

#include <cstring>

#include "assets/pcx.h"
#include "render/palette.h"

uint16_t FrameBuffer[SCREEN_PIXELS];
int32_t RowOffsets[SCREEN_HEIGHT];

void BuildRowOffsets() {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        RowOffsets[y] = y * SCREEN_WIDTH;
    }
}

// The background has no transparent index: 255 is converted like any other.
void CopyBackground() {
    for (int i = 0; i < SCREEN_PIXELS; ++i) {
        FrameBuffer[i] = Palette16[BackgroundImage[i]];
    }
}

void ClearFrameBuffer(uint16_t fill) {
    std::memset(FrameBuffer, fill & 0xFF, sizeof FrameBuffer);
}
