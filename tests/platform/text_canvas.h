// A memory DC with a picture of its own, for the text tests: draw into it with
// the layer's real calls, read the pixels back, compare two pictures. Used by
// the layer's text tests and the text overlay tests.
#ifndef PPIYAK_TESTS_TEXT_CANVAS_H
#define PPIYAK_TESTS_TEXT_CANVAS_H

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_objects.h"

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = 0)
        : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)),
          bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
        SelectObject(dc_, bitmap_);
        Fill(fill);
    }
    ~Canvas() {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<uint32_t>& pixels() const { return Picture().pixels; }
    uint32_t At(int x, int y) const { return pixels()[static_cast<size_t>(y) * width_ + x]; }
    void Fill(uint32_t pixel) { std::fill(pixels().begin(), pixels().end(), pixel); }
    int Count(uint32_t pixel) const { return static_cast<int>(std::count(pixels().begin(), pixels().end(), pixel)); }

private:
    platform::Picture& Picture() const { return *platform::TargetPicture(platform::LookupDC(dc_)); }

    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
};

// The same pixels everywhere; otherwise where the first difference is and how many.
inline ::testing::AssertionResult SamePicture(const Canvas& actual, const Canvas& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return ::testing::AssertionFailure() << "pictures of different sizes";
    int differences = 0;
    int firstX = 0, firstY = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.At(x, y) == expected.At(x, y)) continue;
            if (differences++ == 0) firstX = x, firstY = y;
        }
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " pixels differ, the first at (" << firstX << ", "
                                         << firstY << "): " << std::hex << actual.At(firstX, firstY) << " instead of "
                                         << expected.At(firstX, firstY);
}

// A font as the game makes them: only the cell size varies.
inline HFONT GameFont(int height, int width) {
    return CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH,
                       "\xB1\xBC\xB8\xB2\xC3\xBC");  // 굴림체
}

inline void PutText(HDC dc, int x, int y, const char* text) {
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

#endif
