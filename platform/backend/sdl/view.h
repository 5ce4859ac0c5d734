// How the sdl backend shows a client picture in a window or screen of any
// size: the window's starting scale, the largest whole-number scale that fits,
// centred on black with nearest-neighbour pixels, and the mouse mapped back to
// client coordinates. Used by backend/sdl/sdl.cpp; the layer's core never sees it.
#ifndef PPIYAK_PLATFORM_SDL_VIEW_H
#define PPIYAK_PLATFORM_SDL_VIEW_H

#include <SDL.h>

#include <cstdint>

namespace platform {

// The client picture's place in an area: scaled by scale, top-left at (left, top).
struct View {
    int scale = 1;
    int left = 0;
    int top = 0;
};

// The window's scale: PPIYAKKWANG_SCALE when it is a whole number from 1 to 8
// (anything else is reported in one line on standard error and ignored),
// otherwise the largest that keeps the window within three quarters of the
// desktop in both directions, and at least 1.
int StartingScale(int clientWidth, int clientHeight, int desktopWidth, int desktopHeight);

// The largest whole-number scale (at least 1) at which the client fits the
// area, centred.
View FittingView(int clientWidth, int clientHeight, int areaWidth, int areaHeight);

// Draws the client (0x00RRGGBB, row-major) into an area of 32-bit pixels with
// rows pitch bytes apart: each client pixel a scale x scale block, black
// around it.
void DrawView(const uint32_t* client, int clientWidth, int clientHeight, const View& view, uint8_t* area,
              int areaWidth, int areaHeight, int pitch);

// DrawView for the client's rows [firstRow, endRow) only, the rest of the
// area as it was; returns the rectangle of the area it drew (empty when the
// rows lie outside it).
SDL_Rect DrawViewRows(const uint32_t* client, int clientWidth, int clientHeight, const View& view, uint8_t* area,
                      int areaWidth, int areaHeight, int pitch, int firstRow, int endRow);

// The client pixel under an area position; positions beyond the picture
// give its nearest edge.
void ClientPointOf(const View& view, int clientWidth, int clientHeight, int x, int y, int& clientX, int& clientY);

}  // namespace platform

#endif
