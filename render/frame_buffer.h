// The 640x480 16-bit frame every picture is composed in, and its row table.
// Only render/ writes FrameBuffer; CopyBackground runs first in every frame,
// the blitter draws sprites over it, PresentFrame hands it to GDI.
#ifndef PPIYAK_RENDER_FRAME_BUFFER_H
#define PPIYAK_RENDER_FRAME_BUFFER_H

#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;

// RGB555 pixels, row-major, top row first: pixel (x, y) is element y * 640 + x.
extern uint16_t FrameBuffer[SCREEN_PIXELS];
// Entry y is y * 640, the index of row y's first pixel.
extern int32_t RowOffsets[SCREEN_HEIGHT];

void BuildRowOffsets();
// Expands BackgroundImage through Palette16 into the whole frame.
void CopyBackground();
// Sets every byte of the frame to the low 8 bits of fill.
void ClearFrameBuffer(uint16_t fill);

#endif
