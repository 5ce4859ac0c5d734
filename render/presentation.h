// Hands each finished FrameBuffer to GDI and the picture to the window:
// InitFrameBuffer once at the start of RunGame, PresentFrame after the sprites,
// FlipToWindow after the text. Owns the off-screen DC, its bitmap and the
// frame buffer's bitmap header.
#ifndef PPIYAK_RENDER_PRESENTATION_H
#define PPIYAK_RENDER_PRESENTATION_H

#include <windows.h>

// The main window; set by WinMain before the game starts.
extern HWND MainWindow;

extern BITMAPINFOHEADER FrameBufferHeader;
extern HDC OffscreenDC;
extern HBITMAP OffscreenBitmap;

void InitFrameBuffer();
void PresentFrame();
void FlipToWindow();

#endif
