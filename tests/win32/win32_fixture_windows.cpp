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

void FocusForTyping(HWND window) {
    SetForegroundWindow(window);
    SetFocus(window);
}

void TypeKey(int virtualKey, bool down) {
    bool extended = false;
    switch (virtualKey) {
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
        extended = true;
        break;
    default:
        break;
    }
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = WORD(virtualKey);
    input.ki.wScan = WORD(MapVirtualKeyA(UINT(virtualKey), MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &input, sizeof input);
}

// The system takes injected input through its own server: a short wait,
// then whatever has arrived is there.
void TypedInputArrived() {
    MSG msg;
    for (int i = 0; i < 10 && !PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE); ++i) Sleep(10);
    Sleep(50);
}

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
