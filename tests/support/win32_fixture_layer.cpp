// The shared tests' fixture on our layer: the headless backend, reset around
// each test, and the bitmap's picture read and written in place.
#include "platform/gdi/gdi_objects.h"
#include "platform/include/platform_control.h"
#include "tests/support/win32_fixture.h"

void StartWin32Test() {
    platform::SelectBackend(platform::Backend::Headless);
    platform::ResetForTest();
}

void EndWin32Test() { platform::ResetForTest(); }

// The layer gives input to its newest window, and queues it at once.
void FocusForTyping(HWND) {}
void TypeKey(int virtualKey, bool down) { platform::InjectKey(virtualKey, down); }
void TypedInputArrived() {}

std::vector<uint32_t> BitmapPixels(HDC dc) {
    platform::Picture* picture = platform::TargetPicture(platform::LookupDC(dc));
    return picture == nullptr ? std::vector<uint32_t>() : picture->pixels;
}

void SetBitmapPixels(HDC dc, const std::vector<uint32_t>& pixels) {
    platform::Picture* picture = platform::TargetPicture(platform::LookupDC(dc));
    if (picture == nullptr || picture->pixels.size() != pixels.size()) return;
    picture->pixels = pixels;
    picture->Touch(0, picture->height);
}
