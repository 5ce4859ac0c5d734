// The sdl backend's fullscreen switch on SDL's dummy video driver (whose
// screen is 1024 x 768): Alt+Enter and F11 switch and reach no window, the
// picture scaled and centred on black comes along each way, the window
// goes back to its scale's size in the middle of its display, and the
// exposures of a switch paint nothing.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/sdl_window_fixture.h"

namespace {


// Alt+Enter and F11 switch between the window and the whole screen; the game
// sees Alt, never the Enter or the F11, and its client stays 640 x 480.
TEST_F(SdlBackendTest, AltEnterAndF11SwitchFullscreenAndReachNoWindow) {
    const std::vector<uint32_t> picture = PresentPattern();
    PushKey(SDLK_LALT, true, false, KMOD_LALT);
    PushKey(SDLK_RETURN, true, false, KMOD_LALT);
    PushKey(SDLK_RETURN, true, true, KMOD_LALT);
    PushKey(SDLK_LALT, false);
    PushKey(SDLK_RETURN, false);  // Enter let go after Alt: still the backend's
    PumpAll();
    ASSERT_TRUE(FullscreenOn(sdlWindow));
    std::vector<Received> seen = ReceivedMessages();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(seen[0].wParam, WPARAM(VK_MENU));
    for (const Received& r : seen) EXPECT_NE(r.wParam, WPARAM(VK_RETURN)) << "message " << r.message;

    // The dummy driver's screen is 1024 x 768: scale 1, centred on black.
    int width = 0;
    int height = 0;
    std::vector<uint32_t> shown = Shown(width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const bool inside = x >= 192 && x < 192 + 640 && y >= 144 && y < 144 + 480;
            const uint32_t expected = inside ? picture[size_t(y - 144) * 640 + (x - 192)] : 0u;
            ASSERT_EQ(shown[size_t(y) * 1024 + x], expected) << "at " << x << "," << y;
        }
    }
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);

    ReceivedMessages().clear();
    const PointCase points[] = {{192, 144, 0, 0}, {202, 164, 10, 20}, {0, 0, 0, 0}, {1023, 767, 639, 479}};
    for (const PointCase& c : points) {
        PushMouse(SDL_MOUSEMOTION, c.x, c.y);
        EXPECT_EQ(Take().lParam, LPARAM((c.clientY << 16) | c.clientX)) << c.x << "," << c.y;
    }

    PushKey(SDLK_F11, true);
    PushKey(SDLK_F11, false);
    PushKey(SDLK_RETURN, true);
    PushKey(SDLK_RETURN, false);
    PumpAll();
    EXPECT_FALSE(FullscreenOn(sdlWindow));
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Enter alone is the game's, its character (carriage return) included.
    const UINT expected[] = {WM_KEYDOWN, WM_CHAR, WM_KEYUP};
    ASSERT_EQ(ReceivedMessages().size(), 3u) << "F11 reached the window";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ReceivedMessages()[i].message, expected[i]) << i;
        EXPECT_EQ(ReceivedMessages()[i].wParam, WPARAM(VK_RETURN)) << i;
    }
    shown = Shown(width, height);
    EXPECT_TRUE(shown == picture) << "the window shows the picture again at once";
}

// X exposes the window after the backend's own switch: the picture goes back
// up as it was, and no WM_PAINT paints the class background (white here)
// over it; an exposure of the window's own later is the window's again.
TEST_F(SdlBackendTest, ExposureAfterAFullscreenSwitchPaintsNothingWhite) {
    const std::vector<uint32_t> picture = PresentPattern();
    PushKey(SDLK_F11, true);
    PushKey(SDLK_F11, false);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PumpAll();
    ASSERT_TRUE(FullscreenOn(sdlWindow));
    for (const Received& r : ReceivedMessages()) EXPECT_NE(r.message, static_cast<UINT>(WM_PAINT));
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> shown = Shown(width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(shown[size_t(y + 144) * 1024 + x + 192], picture[size_t(y) * 640 + x]) << "at " << x << "," << y;
        }
    }
}

// Blits a width x height block of one colour into the window at (x, y) and
// presents it.
void PresentBlock(HWND window, int x, int y, int width, int height, uint32_t colour) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, width, height);
    SelectObject(memory, bitmap);
    std::vector<uint32_t>& block = platform::TargetPicture(platform::LookupDC(memory))->pixels;
    std::fill(block.begin(), block.end(), colour);
    HDC dc = GetDC(window);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// The window's client picture, read back through a window DC.
std::vector<uint32_t> ClientPicture(HWND window) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 640, 480);
    SelectObject(memory, bitmap);
    HDC dc = GetDC(window);
    BitBlt(memory, 0, 0, 640, 480, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    std::vector<uint32_t> picture = platform::TargetPicture(platform::LookupDC(memory))->pixels;
    DeleteDC(memory);
    DeleteObject(bitmap);
    return picture;
}

// At scale 1 the client's picture lives in the window's surface; switching to
// fullscreen gives it a surface of another size and back, and each time the
// picture must come along: what was drawn before stays, and what is drawn
// after lands on it.
TEST_F(SdlBackendTest, PictureSurvivesFullscreenAndBackAtScaleOne) {
    std::vector<uint32_t> expected = PresentPattern();
    auto pixelsOfWindow = [this] {
        HDC dc = GetDC(window);
        const uint32_t* pixels = platform::TargetPicture(platform::LookupDC(dc))->Data();
        ReleaseDC(window, dc);
        return pixels;
    };
    EXPECT_EQ(pixelsOfWindow(), SDL_GetWindowSurface(sdlWindow)->pixels) << "the surface holds the picture";
    auto paint = [&](int x, int y, uint32_t colour) {
        PresentBlock(window, x, y, 30, 20, colour);
        for (int row = y; row < y + 20; ++row) std::fill_n(expected.begin() + row * 640 + x, 30, colour);
    };
    auto switchFullscreen = [this] {
        PushKey(SDLK_F11, true);
        PushKey(SDLK_F11, false);
        PumpAll();
    };

    switchFullscreen();
    ASSERT_TRUE(FullscreenOn(sdlWindow));
    paint(100, 50, 0x123456);
    int width = 0;
    int height = 0;
    std::vector<uint32_t> shown = Shown(width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(shown[size_t(y + 144) * 1024 + x + 192], expected[size_t(y) * 640 + x]) << "at " << x << "," << y;
        }
    }
    EXPECT_TRUE(ClientPicture(window) == expected);

    switchFullscreen();
    ASSERT_FALSE(FullscreenOn(sdlWindow));
    EXPECT_TRUE(Shown(width, height) == expected) << "the picture drawn while fullscreen, back in the window";
    paint(600, 450, 0xABCDEF);
    shown = Shown(width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    EXPECT_TRUE(shown == expected);
    EXPECT_TRUE(ClientPicture(window) == expected);
    EXPECT_EQ(pixelsOfWindow(), SDL_GetWindowSurface(sdlWindow)->pixels) << "the new surface holds it again";
}

}  // namespace
