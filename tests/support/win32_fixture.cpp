// The part of the shared tests' fixture that is the same on both systems.
#include "tests/support/win32_fixture.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A hidden window whose DC makes bitmaps in the display's colours.
HWND BitmapWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PlainProc;
    windowClass.lpszClassName = "bitmap maker";
    RegisterClassA(&windowClass);  // already there after the first test
    return CreateWindowExA(0, "bitmap maker", "", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
}

}  // namespace

MemoryPicture::MemoryPicture(int w, int h) : width(w), height(h) {
    HWND window = BitmapWindow();
    HDC windowDC = GetDC(window);
    dc = CreateCompatibleDC(windowDC);
    bitmap = CreateCompatibleBitmap(windowDC, width, height);
    ReleaseDC(window, windowDC);
    DestroyWindow(window);
    SelectObject(dc, bitmap);
    Fill(0);
}

MemoryPicture::~MemoryPicture() {
    DeleteDC(dc);
    DeleteObject(bitmap);
}

void MemoryPicture::FillNumbered(uint32_t marker) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (marker + uint32_t(i)) & 0xFFFFFF;
    SetBitmapPixels(dc, pixels);
}
