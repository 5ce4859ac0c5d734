#include "render/presentation.h"

#include "render/frame_buffer.h"

HWND MainWindow;
BITMAPINFOHEADER FrameBufferHeader;
HDC OffscreenDC;
HBITMAP OffscreenBitmap;

// The memory DC's own one-pixel bitmap, returned by SelectObject, needs no release.
void InitFrameBuffer() {
    HDC windowDC = GetDC(MainWindow);
    OffscreenBitmap = CreateCompatibleBitmap(windowDC, SCREEN_WIDTH, SCREEN_HEIGHT);
    OffscreenDC = CreateCompatibleDC(windowDC);
    SelectObject(OffscreenDC, OffscreenBitmap);

    FrameBufferHeader.biSize = sizeof(BITMAPINFOHEADER);
    FrameBufferHeader.biWidth = SCREEN_WIDTH;
    FrameBufferHeader.biHeight = -SCREEN_HEIGHT;  // top row first
    FrameBufferHeader.biPlanes = 1;
    FrameBufferHeader.biBitCount = 16;
    FrameBufferHeader.biCompression = BI_RGB;

    ReleaseDC(MainWindow, windowDC);
}

// 16-bit BI_RGB needs no colour table, so the header alone serves as the BITMAPINFO.
void PresentFrame() {
    SetDIBitsToDevice(OffscreenDC, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0, SCREEN_HEIGHT, FrameBuffer,
                      reinterpret_cast<const BITMAPINFO*>(&FrameBufferHeader), DIB_RGB_COLORS);
}

void FlipToWindow() {
    HDC windowDC = GetDC(MainWindow);
    BitBlt(windowDC, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, OffscreenDC, 0, 0, SRCCOPY);
    ReleaseDC(MainWindow, windowDC);
}
