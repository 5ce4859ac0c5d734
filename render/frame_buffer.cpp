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

namespace {

// The background as CopyBackground last converted it, and the indices and
// palette it was converted from. The game sets both once at start-up, so
// every frame after the first is one copy instead of 307200 look-ups; the
// inputs are compared first, so whatever changes them, the frame is what
// converting them afresh would give.
struct ConvertedBackground {
    uint8_t made;
    uint8_t image[SCREEN_PIXELS];
    uint16_t palette[256];
    uint16_t pixels[SCREEN_PIXELS];
};
ConvertedBackground Converted;

bool ConvertedIsCurrent() {
    return Converted.made && std::memcmp(Converted.palette, Palette16, sizeof Converted.palette) == 0 &&
           std::memcmp(Converted.image, BackgroundImage, sizeof Converted.image) == 0;
}

}  // namespace

// The background has no transparent index: 255 is converted like any other.
void CopyBackground() {
    if (!ConvertedIsCurrent()) {
        for (int i = 0; i < SCREEN_PIXELS; ++i) {
            Converted.pixels[i] = Palette16[BackgroundImage[i]];
        }
        std::memcpy(Converted.image, BackgroundImage, sizeof Converted.image);
        std::memcpy(Converted.palette, Palette16, sizeof Converted.palette);
        Converted.made = 1;
    }
    std::memcpy(FrameBuffer, Converted.pixels, sizeof FrameBuffer);
}

void ClearFrameBuffer(uint16_t fill) {
    std::memset(FrameBuffer, fill & 0xFF, sizeof FrameBuffer);
}
