// Whole-picture transfers: SetDIBitsToDevice (16-bit 5-5-5 DIBs into a DC's
// 32-bit picture, the layer's one 16 -> 32 converter) and BitBlt SRCCOPY
// between DCs. Both clip to both pictures and mark a window DC as drawn into.
#include "gdi/gdi_objects.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

// Each 5-bit channel to 8 bits by repeating its top bits, so 31 gives 255.
uint32_t Expand555(uint16_t pixel) {
    uint32_t r = (pixel >> 10) & 0x1F;
    uint32_t g = (pixel >> 5) & 0x1F;
    uint32_t b = pixel & 0x1F;
    r = (r << 3) | (r >> 2);
    g = (g << 3) | (g >> 2);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}

// A span [start, start + length) limited to [0, limit), with the same shift
// applied to its partner span; false when nothing is left.
bool ClipSpan(int64_t& start, int64_t& partner, int64_t& length, int64_t limit) {
    if (start < 0) {
        partner -= start;
        length += start;
        start = 0;
    }
    length = std::min(length, limit - start);
    return length > 0;
}

void MarkDrawn(DeviceContext* dc) {
    if (dc->window != nullptr) dc->blitted = true;
}

}  // namespace

int WINAPI SetDIBitsToDevice(HDC dc, int destX, int destY, DWORD width, DWORD height, int srcX, int srcY,
                             UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                             UINT colorUse) {
    DeviceContext* context = LookupDC(dc);
    Picture* target = TargetPicture(context);
    if (target == nullptr || bits == nullptr || info == nullptr || colorUse != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 16 || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0) {
        return 0;
    }
    const int64_t imageWidth = header.biWidth;
    const int64_t imageHeight = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    const bool topDown = header.biHeight < 0;
    // Rows are padded to whole 32-bit words.
    const int64_t stride = (imageWidth * 16 + 31) / 32 * 4;
    // The bits hold scan lines startScan .. startScan + scanLines - 1, where scan
    // line 0 is the first row in memory order: the top row of a top-down DIB,
    // the bottom row of a bottom-up one.
    const int64_t bandStart = startScan;
    const int64_t bandEnd = std::min<int64_t>(imageHeight, bandStart + int64_t(scanLines));
    if (bandEnd <= bandStart) return 0;

    // The source rectangle's origin is its bottom-left corner, counted from the
    // image's bottom, in a top-down DIB too (as Windows does); rows below are
    // counted from the top.
    int64_t columns = width;
    int64_t rows = height;
    int64_t sourceLeft = srcX;
    int64_t sourceTop = imageHeight - int64_t(srcY) - rows;
    int64_t left = destX;
    int64_t top = destY;
    if (!ClipSpan(sourceLeft, left, columns, imageWidth) || !ClipSpan(left, sourceLeft, columns, target->width) ||
        !ClipSpan(sourceTop, top, rows, imageHeight) || !ClipSpan(top, sourceTop, rows, target->height)) {
        MarkDrawn(context);
        return int(bandEnd - bandStart);
    }

    const uint8_t* base = static_cast<const uint8_t*>(bits);
    for (int64_t row = 0; row < rows; ++row) {
        int64_t imageRow = sourceTop + row;
        int64_t scan = topDown ? imageRow : imageHeight - 1 - imageRow;
        if (scan < bandStart || scan >= bandEnd) continue;
        const uint8_t* in = base + (scan - bandStart) * stride + sourceLeft * 2;
        uint32_t* out = target->pixels.data() + (top + row) * target->width + left;
        for (int64_t column = 0; column < columns; ++column) {
            uint16_t pixel;
            std::memcpy(&pixel, in + column * 2, sizeof pixel);
            out[column] = Expand555(pixel);
        }
    }
    MarkDrawn(context);
    return int(bandEnd - bandStart);
}

BOOL WINAPI BitBlt(HDC dest, int destX, int destY, int width, int height, HDC src, int srcX, int srcY,
                   DWORD rop) {
    DeviceContext* destContext = LookupDC(dest);
    Picture* to = TargetPicture(destContext);
    Picture* from = TargetPicture(LookupDC(src));
    if (rop != SRCCOPY || to == nullptr || from == nullptr) return FALSE;

    int64_t columns = width;
    int64_t rows = height;
    int64_t sourceLeft = srcX;
    int64_t sourceTop = srcY;
    int64_t left = destX;
    int64_t top = destY;
    MarkDrawn(destContext);
    if (!ClipSpan(sourceLeft, left, columns, from->width) || !ClipSpan(left, sourceLeft, columns, to->width) ||
        !ClipSpan(sourceTop, top, rows, from->height) || !ClipSpan(top, sourceTop, rows, to->height)) {
        return TRUE;
    }
    // Within one picture the rows may overlap: copy them in the order that
    // reads each row before it is overwritten.
    bool upwards = from == to && top > sourceTop;
    for (int64_t i = 0; i < rows; ++i) {
        int64_t row = upwards ? rows - 1 - i : i;
        const uint32_t* in = from->pixels.data() + (sourceTop + row) * from->width + sourceLeft;
        uint32_t* out = to->pixels.data() + (top + row) * to->width + left;
        std::memmove(out, in, size_t(columns) * sizeof(uint32_t));
    }
    return TRUE;
}
