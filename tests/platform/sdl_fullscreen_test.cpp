// The sdl backend's fullscreen switch on SDL's dummy video driver (whose
// screen is 1024 x 768): which keys switch (they reach no window), the
// picture scaled and centred on black coming along each way, the window back
// at its scale's size in the middle of its display, PPIYAKKWANG_FULLSCREEN=1
// starting fullscreen, and the exposures of a switch painting nothing.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/sdl/view.h"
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

struct FittingCase {
    int areaWidth, areaHeight;
    int scale, left, top;
};

// On any screen the 640 x 480 picture takes the largest whole-number scale
// that fits, in the middle; a screen smaller than the picture cuts it evenly.
TEST(SdlFittingView, LargestWholeScaleThatFitsInTheMiddle) {
    const FittingCase cases[] = {
        {640, 480, 1, 0, 0},        {1024, 768, 1, 192, 144},   {1366, 768, 1, 363, 144},
        {1280, 960, 2, 0, 0},       {1920, 1080, 2, 320, 60},   {1280, 1024, 2, 0, 32},
        {2560, 1440, 3, 320, 0},    {3840, 2160, 4, 640, 120},  {1080, 1920, 1, 220, 720},
        {600, 400, 1, -20, -40},
    };
    for (const FittingCase& c : cases) {
        const platform::View view = platform::FittingView(640, 480, c.areaWidth, c.areaHeight);
        const std::string name = std::to_string(c.areaWidth) + "x" + std::to_string(c.areaHeight);
        EXPECT_EQ(view.scale, c.scale) << name;
        EXPECT_EQ(view.left, c.left) << name;
        EXPECT_EQ(view.top, c.top) << name;
    }
}

// Where the window is and how large, as SDL has it.
struct Placement {
    int x, y, width, height;
    bool operator==(const Placement& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << p.width << "x" << p.height << " at " << p.x << "," << p.y;
}

Placement PlacementOf(SDL_Window* window) {
    Placement p = {};
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    return p;
}

// The window at PPIYAKKWANG_SCALE and with PPIYAKKWANG_FULLSCREEN as the
// case has them (null: unset).
struct StartCase {
    const char* scale;
    const char* fullscreen;
    bool startsFullscreen;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << "scale " << c.scale << ", PPIYAKKWANG_FULLSCREEN " << (c.fullscreen ? c.fullscreen : "unset");
}

class SdlFullscreenStart : public SdlBackendTest, public ::testing::WithParamInterface<StartCase> {
protected:
    SdlFullscreenStart() { scale = GetParam().scale; }
    void SetUp() override {
        if (GetParam().fullscreen != nullptr) setenv("PPIYAKKWANG_FULLSCREEN", GetParam().fullscreen, 1);
        SdlBackendTest::SetUp();
    }
    void TearDown() override {
        SdlBackendTest::TearDown();
        unsetenv("PPIYAKKWANG_FULLSCREEN");
    }
    void SwitchWithF11() {
        PushKey(SDLK_F11, true);
        PushKey(SDLK_F11, false);
        PumpAll();
    }
};

// Only PPIYAKKWANG_FULLSCREEN=1 starts fullscreen. The window opens in the
// middle of the dummy driver's 1024 x 768 screen at its scale's size,
// fullscreen covers the screen, and the window it leaves is that size in the
// middle again.
TEST_P(SdlFullscreenStart, WindowAtItsScalesSizeInTheMiddleOfItsDisplayAroundFullscreen) {
    const int scale = std::atoi(GetParam().scale);
    const Placement windowed = {(1024 - 640 * scale) / 2, (768 - 480 * scale) / 2, 640 * scale, 480 * scale};
    const Placement screen = {0, 0, 1024, 768};
    const bool startsFullscreen = GetParam().startsFullscreen;
    ASSERT_EQ(FullscreenOn(sdlWindow), startsFullscreen);
    EXPECT_EQ(PlacementOf(sdlWindow), startsFullscreen ? screen : windowed) << "as it opens";
    for (int turn = 1; turn <= 3; ++turn) {
        SwitchWithF11();
        const bool fullscreen = startsFullscreen != (turn % 2 == 1);
        ASSERT_EQ(FullscreenOn(sdlWindow), fullscreen) << "switch " << turn;
        EXPECT_EQ(PlacementOf(sdlWindow), fullscreen ? screen : windowed) << "after switch " << turn;
    }
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlFullscreenStart,
                         ::testing::Values(StartCase{"1", nullptr, false}, StartCase{"1", "1", true},
                                           StartCase{"1", "0", false}, StartCase{"1", "", false},
                                           StartCase{"2", nullptr, false}, StartCase{"2", "1", true}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             const StartCase& c = info.param;
                             return std::string("Scale") + c.scale +
                                    (c.fullscreen == nullptr ? std::string("Unset")
                                                             : std::string("Fullscreen") +
                                                                   (*c.fullscreen ? c.fullscreen : "Empty"));
                         });

struct SwitchKeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
    bool switches;  // else it is the game's
};

// F11, and Enter or the keypad's Enter with either Alt, switch; Enter alone or
// with Ctrl or Shift is the game's.
TEST_F(SdlBackendTest, WhichKeysSwitchFullscreen) {
    const SwitchKeyCase cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, true},
        {"right Alt+Enter", SDLK_RETURN, KMOD_RALT, true},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_LALT, true},
        {"right Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, true},
        {"Enter", SDLK_RETURN, KMOD_NONE, false},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, false},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, false},
        {"Shift+Enter", SDLK_RETURN, KMOD_LSHIFT, false},
    };
    for (const SwitchKeyCase& c : cases) {
        ReceivedMessages().clear();
        PushKey(c.key, true, false, c.mod);
        PushKey(c.key, false, false, c.mod);
        PumpAll();
        EXPECT_EQ(FullscreenOn(sdlWindow), c.switches) << c.name;
        bool reached = false;
        for (const Received& r : ReceivedMessages()) reached |= r.message == WM_KEYDOWN || r.message == WM_KEYUP;
        EXPECT_NE(reached, c.switches) << c.name << (c.switches ? " reached the window" : " did not reach the game");
        if (FullscreenOn(sdlWindow)) {
            PushKey(SDLK_F11, true);
            PushKey(SDLK_F11, false);
            PumpAll();
        }
    }
}

// Waits until SDL's clock reads at least ticks.
void WaitUntilTicks(Uint32 ticks) {
    while (int32_t(SDL_GetTicks() - ticks) < 0) SDL_Delay(20);
}

// The switch's exposures are those that come within 3 s of it, or of a new
// size it brought: they put the picture back with no WM_PAINT. A later
// exposure is the window's own again, and a later resize starts no window of
// exposures. Runs some 5 s of real time: the window is SDL's clock's.
TEST_F(SdlBackendTest, ExposuresWithinThreeSecondsOfTheSwitchOrItsNewSizeAreTheSwitchs) {
    PresentPattern();
    auto paints = [this](Uint8 what) {
        ReceivedMessages().clear();
        PushWindowEvent(what);
        PumpAll();
        int count = 0;
        for (const Received& r : ReceivedMessages()) count += r.message == WM_PAINT;
        return count;
    };
    PushKey(SDLK_F11, true);
    PushKey(SDLK_F11, false);
    PumpAll();
    const Uint32 switched = SDL_GetTicks();
    ASSERT_TRUE(FullscreenOn(sdlWindow));

    WaitUntilTicks(switched + 1500);
    const Uint32 resized = SDL_GetTicks();
    EXPECT_EQ(paints(SDL_WINDOWEVENT_SIZE_CHANGED), 0);
    WaitUntilTicks(switched + 3500);
    EXPECT_EQ(paints(SDL_WINDOWEVENT_EXPOSED), 0) << "2 s after the new size, 3.5 s after the switch";
    ASSERT_LT(SDL_GetTicks() - resized, 2900u) << "the machine stalled: the steps above lost their meaning";

    WaitUntilTicks(resized + 3300);
    EXPECT_EQ(paints(SDL_WINDOWEVENT_EXPOSED), 1) << "3.3 s after the new size";
    EXPECT_EQ(paints(SDL_WINDOWEVENT_SIZE_CHANGED), 0);
    EXPECT_EQ(paints(SDL_WINDOWEVENT_EXPOSED), 1) << "a resize long after the switch is no switch's";
}

}  // namespace
