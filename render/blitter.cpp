#include "render/blitter.h"

#include <algorithm>
#include <cstring>

#include "assets/sprite_bank.h"
#include "render/frame_buffer.h"
#include "render/palette.h"

namespace {

// The part of a sprite that lands in the frame, as sprite rows
// [firstRow, endRow) and columns [firstColumn, endColumn).
struct VisiblePart {
    int64_t firstRow;
    int64_t endRow;
    int64_t firstColumn;
    int64_t endColumn;
};

// In 64 bits, so a position near the ends of the int range plus a size cannot
// overflow. False when no pixel lands in the frame; sprites of zero or
// negative size are among them, and their pixels are never read.
bool ClipToFrame(int x, int y, int width, int height, VisiblePart& part) {
    part.firstColumn = std::max<int64_t>(0, -int64_t{x});
    part.endColumn = std::min<int64_t>(width, int64_t{SCREEN_WIDTH} - x);
    part.firstRow = std::max<int64_t>(0, -int64_t{y});
    part.endRow = std::min<int64_t>(height, int64_t{SCREEN_HEIGHT} - y);
    return part.firstColumn < part.endColumn && part.firstRow < part.endRow;
}

constexpr int64_t RUN = 8;
constexpr uint64_t TRANSPARENT_RUN = 0x0101010101010101ull * TRANSPARENT_INDEX;  // RUN bytes of it

void DrawOpaque(const uint8_t* source, uint16_t* target, int64_t count, const uint16_t* colours) {
    for (int64_t k = 0; k < count; ++k) {
        if (source[k] != TRANSPARENT_INDEX) {
            target[k] = colours[source[k]];
        }
    }
}

// Writes the opaque pixels of the visible part in their colours. Source row j
// starts at byte j * width, where walking every pixel of the sprite would
// have put it. Sprites have wide transparent margins, so runs of RUN source
// bytes that are all transparent are passed over at once.
void BlitVisiblePart(const VisiblePart& part, int x, int y, int width, const uint8_t* pixels,
                     const uint16_t* colours) {
    const int64_t columns = part.endColumn - part.firstColumn;
    for (int64_t j = part.firstRow; j < part.endRow; ++j) {
        const uint8_t* source = pixels + j * width + part.firstColumn;
        uint16_t* target = FrameBuffer + RowOffsets[y + j] + x + part.firstColumn;
        int64_t k = 0;
        for (; k + RUN <= columns; k += RUN) {
            uint64_t run;
            std::memcpy(&run, source + k, sizeof run);
            if (run != TRANSPARENT_RUN) {
                DrawOpaque(source + k, target + k, RUN, colours);
            }
        }
        DrawOpaque(source + k, target + k, columns - k, colours);
    }
}

}  // namespace

void BlitSprite(int x, int y, int width, int height, const uint8_t* pixels) {
    VisiblePart part;
    if (ClipToFrame(x, y, width, height, part)) {
        BlitVisiblePart(part, x, y, width, pixels, Palette16);
    }
}

// As BlitSprite, but fromIndex is drawn in the colour of toIndex. Transparency
// is tested before the colour is looked up, so 255 is never drawn even as
// fromIndex.
void BlitSpriteRecolored(int x, int y, int width, int height, uint8_t fromIndex, uint8_t toIndex,
                         const uint8_t* pixels) {
    VisiblePart part;
    if (!ClipToFrame(x, y, width, height, part)) {
        return;
    }
    uint16_t colours[256];
    std::memcpy(colours, Palette16, sizeof colours);
    colours[fromIndex] = Palette16[toIndex];
    BlitVisiblePart(part, x, y, width, pixels, colours);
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
