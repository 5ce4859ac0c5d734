// The sdl backend's scaled view of a client picture.
#include "backend/sdl/view.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

int StartingScale(int clientWidth, int clientHeight, int desktopWidth, int desktopHeight) {
    constexpr int MAX_SCALE = 8;
    if (const char* asked = std::getenv("PPIYAKKWANG_SCALE")) {
        char* end = nullptr;
        long value = std::strtol(asked, &end, 10);
        if (*asked != '\0' && *end == '\0' && value >= 1 && value <= MAX_SCALE) return int(value);
        std::fprintf(stderr, "ppiyakkwang: PPIYAKKWANG_SCALE=\"%s\" is not a whole number from 1 to %d; ignored\n",
                     asked, MAX_SCALE);
    }
    int across = 3 * desktopWidth / (4 * clientWidth);
    int down = 3 * desktopHeight / (4 * clientHeight);
    return std::max(1, std::min({across, down, MAX_SCALE}));
}

View FittingView(int clientWidth, int clientHeight, int areaWidth, int areaHeight) {
    View view;
    view.scale = std::max(1, std::min(areaWidth / clientWidth, areaHeight / clientHeight));
    view.left = (areaWidth - clientWidth * view.scale) / 2;
    view.top = (areaHeight - clientHeight * view.scale) / 2;
    return view;
}

namespace {

// DrawView's work for the area's rows [yBegin, yEnd), the first of them at
// the top of a block of rows or of the picture.
void DrawAreaRows(const uint32_t* client, int clientWidth, int clientHeight, const View& view, uint8_t* area,
                  int areaWidth, int areaHeight, int pitch, int yBegin, int yEnd) {
    const int s = view.scale;
    // The picture's columns and rows inside the area (it is cut where it does
    // not fit, as with an area smaller than the client at scale 1).
    const int firstColumn = std::max(0, -view.left);
    const int lastColumn = std::min(clientWidth * s, areaWidth - view.left);
    const int firstRow = std::max(0, -view.top);
    const int lastRow = std::min(clientHeight * s, areaHeight - view.top);
    for (int y = yBegin; y < yEnd; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(area + size_t(y) * size_t(pitch));
        const int row = y - view.top;
        if (row < firstRow || row >= lastRow || lastColumn <= firstColumn) {
            std::memset(out, 0, size_t(areaWidth) * sizeof(uint32_t));
            continue;
        }
        const int left = view.left + firstColumn;
        const int right = view.left + lastColumn;
        std::memset(out, 0, size_t(left) * sizeof(uint32_t));
        std::memset(out + right, 0, size_t(areaWidth - right) * sizeof(uint32_t));
        // The rows of one block are alike: the first is made, the others copied.
        if (row % s != 0 && row != firstRow && y != yBegin) {
            std::memcpy(out + left, reinterpret_cast<uint32_t*>(area + size_t(y - 1) * size_t(pitch)) + left,
                        size_t(right - left) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* in = client + size_t(row / s) * size_t(clientWidth);
        if (s == 1) {
            std::memcpy(out + left, in + firstColumn, size_t(right - left) * sizeof(uint32_t));
            continue;
        }
        // Each client pixel as s area pixels: the block cut at the left edge,
        // the whole blocks, then the block cut at the right edge.
        const uint32_t* pixel = in + firstColumn / s;
        uint32_t* to = out + view.left + firstColumn;
        uint32_t* const end = out + view.left + lastColumn;
        if (firstColumn % s != 0) to = std::fill_n(to, std::min<std::ptrdiff_t>(s - firstColumn % s, end - to), *pixel++);
        // Scale 2, the usual one on a large desktop, in a step of its own: a
        // whole frame's blocks take about 30 % less time than with fill_n.
        if (s == 2) {
            for (; end - to >= 2; to += 2, ++pixel) to[0] = to[1] = *pixel;
        } else {
            for (; end - to >= s; ++pixel) to = std::fill_n(to, s, *pixel);
        }
        if (to < end) std::fill(to, end, *pixel);
    }
}

}  // namespace

void DrawView(const uint32_t* client, int clientWidth, int clientHeight, const View& view, uint8_t* area,
              int areaWidth, int areaHeight, int pitch) {
    DrawAreaRows(client, clientWidth, clientHeight, view, area, areaWidth, areaHeight, pitch, 0, areaHeight);
}

SDL_Rect DrawViewRows(const uint32_t* client, int clientWidth, int clientHeight, const View& view, uint8_t* area,
                      int areaWidth, int areaHeight, int pitch, int firstRow, int endRow) {
    const int top = std::max(0, view.top + firstRow * view.scale);
    const int bottom = std::min(areaHeight, view.top + endRow * view.scale);
    const int left = std::max(0, view.left);
    const int right = std::min(areaWidth, view.left + clientWidth * view.scale);
    if (top >= bottom || left >= right) return SDL_Rect{0, 0, 0, 0};
    DrawAreaRows(client, clientWidth, clientHeight, view, area, areaWidth, areaHeight, pitch, top, bottom);
    return SDL_Rect{left, top, right - left, bottom - top};
}

void ClientPointOf(const View& view, int clientWidth, int clientHeight, int x, int y, int& clientX, int& clientY) {
    auto place = [&view](int position, int origin, int size) {
        int offset = position - origin;
        int pixel = offset >= 0 ? offset / view.scale : -1;
        return std::clamp(pixel, 0, size - 1);
    };
    clientX = place(x, view.left, clientWidth);
    clientY = place(y, view.top, clientHeight);
}

}  // namespace platform
