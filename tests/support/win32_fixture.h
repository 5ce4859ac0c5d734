// Base fixture and pixel access for the tests built twice: natively against
// our layer and, cross-built, against Windows under Wine. Every test starts
// and ends with no window and an empty queue. win32_fixture_layer.cpp and
// tests/win32/win32_fixture_windows.cpp implement this for each system.
#ifndef PPIYAK_TESTS_WIN32_FIXTURE_H
#define PPIYAK_TESTS_WIN32_FIXTURE_H

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

void StartWin32Test();
void EndWin32Test();

// A key of the keyboard going down or up, as the player types it: on our
// layer through its input path, on Windows through SendInput (the arrows and
// the block above them as the extended keys a full keyboard has). The window
// that FocusForTyping named gets it; TypedInputArrived returns once it waits
// in the queue.
void FocusForTyping(HWND window);
void TypeKey(int virtualKey, bool down);
void TypedInputArrived();

// The pixels of the bitmap selected into a memory DC: 0x00RRGGBB, top row
// first, width * height of them.
std::vector<uint32_t> BitmapPixels(HDC dc);
void SetBitmapPixels(HDC dc, const std::vector<uint32_t>& pixels);

// The header of a 16-bit 5-5-5 DIB, top-down when the height is negative.
inline BITMAPINFO Header16(LONG width, LONG height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class Win32Test : public ::testing::Test {
protected:
    void SetUp() override { StartWin32Test(); }
    void TearDown() override { EndWin32Test(); }
};

// A memory DC holding a colour bitmap of its own (made compatible with a
// window's DC: a fresh memory DC's own bitmap is 1 x 1 monochrome), released
// with the test.
class MemoryPicture {
public:
    MemoryPicture(int width, int height);
    ~MemoryPicture();
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;

    std::vector<uint32_t> Pixels() const { return BitmapPixels(dc); }
    uint32_t At(int x, int y) const { return Pixels()[size_t(y) * width + x]; }
    void Fill(uint32_t pixel) { SetBitmapPixels(dc, std::vector<uint32_t>(size_t(width) * height, pixel)); }
    // Every pixel different: its number plus a marker.
    void FillNumbered(uint32_t marker);

    int width;
    int height;
    HDC dc;
    HBITMAP bitmap;
};

#endif
