// The shared tests' fixture on Windows itself: what our layer's reset does,
// done with the system's own calls, and a bitmap's pixels through 32-bit DIBs.
#include "tests/support/win32_fixture.h"

namespace {

BOOL CALLBACK DestroyEach(HWND window, LPARAM) {
    DestroyWindow(window);
    return TRUE;
}

// Destroys the windows a test left and drops whatever is still queued.
void Clean() {
    EnumThreadWindows(GetCurrentThreadId(), DestroyEach, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// The selected bitmap's size and a top-down 32-bit header for it.
bool Describe(HDC dc, HBITMAP* bitmap, BITMAPINFO* info) {
    *bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    BITMAP size;
    if (*bitmap == nullptr || GetObjectA(*bitmap, sizeof size, &size) == 0) return false;
    *info = BITMAPINFO{};
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = size.bmWidth;
    info->bmiHeader.biHeight = -size.bmHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = BI_RGB;
    return true;
}

}  // namespace

void StartWin32Test() { Clean(); }
void EndWin32Test() { Clean(); }

std::vector<uint32_t> BitmapPixels(HDC dc) {
    HBITMAP bitmap;
    BITMAPINFO info;
    if (!Describe(dc, &bitmap, &info)) return {};
    const int height = -info.bmiHeader.biHeight;
    std::vector<uint32_t> pixels(size_t(info.bmiHeader.biWidth) * height);
    if (GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) != height) return {};
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

void SetBitmapPixels(HDC dc, const std::vector<uint32_t>& pixels) {
    HBITMAP bitmap;
    BITMAPINFO info;
    if (!Describe(dc, &bitmap, &info)) return;
    if (pixels.size() != size_t(info.bmiHeader.biWidth) * -info.bmiHeader.biHeight) return;
    SetDIBits(dc, bitmap, 0, -info.bmiHeader.biHeight, pixels.data(), &info, DIB_RGB_COLORS);
}
