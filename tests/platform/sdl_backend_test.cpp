// The sdl backend on SDL's dummy video driver: the window, its title and its
// scale, SDL events arriving as the messages Windows sends (the keypad and
// NumLock among them, a virtual pad's buttons and stick as the keyboard's
// keys, a release by focus loss), the clock, fullscreen on Alt+Enter and F11, the picture it
// presents, the fallback of a message box, and the one-line failure when no
// display can be opened.
#include <SDL.h>
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/sdl/view.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/include/platform_control.h"
#include "tests/platform/recording_window.h"
#include "tests/support/virtual_pad.h"

namespace {

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("PPIYAKKWANG_SCALE", scale, 1);
        platform::SelectBackend(platform::Backend::Sdl);
        platform::ResetForTest();
        ReceivedMessages().clear();
        window = CreateRecordingWindow();
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWDEFAULT);
        UpdateWindow(window);
        sdlWindow = FindSdlWindow();
        ASSERT_NE(sdlWindow, nullptr);
        DrainSdlEvents();
        ReceivedMessages().clear();
    }
    void TearDown() override {
        platform::ResetForTest();
        platform::SelectBackend(platform::Backend::Headless);
        unsetenv("PPIYAKKWANG_SCALE");
    }

    // The layer's one SDL window; SDL numbers windows from 1.
    static SDL_Window* FindSdlWindow() {
        for (Uint32 id = 1; id < 1000; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        }
        return nullptr;
    }

    // The events SDL made on its own while the window opened.
    static void DrainSdlEvents() { PumpAll(); }

    void PushKey(SDL_Keycode key, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(sdlWindow);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event event = {};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(sdlWindow);
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = SDL_GetWindowID(sdlWindow);
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    // A 640 x 480 picture in which every pixel differs from its neighbours,
    // blitted into the window and presented.
    std::vector<uint32_t> PresentPattern() {
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(memory, 640, 480);
        SelectObject(memory, bitmap);
        std::vector<uint32_t>& pattern = platform::TargetPicture(platform::LookupDC(memory))->pixels;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint32_t red = uint32_t(x * 7) & 0xFF;
                const uint32_t green = uint32_t(y * 3) & 0xFF;
                pattern[y * 640 + x] = (red << 16) | (green << 8) | (uint32_t(x ^ y) & 0xFF);
            }
        }
        std::vector<uint32_t> drawn = pattern;
        HDC dc = GetDC(window);
        BitBlt(dc, 0, 0, 640, 480, memory, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
        DeleteDC(memory);
        DeleteObject(bitmap);
        return drawn;
    }

    // What the window's surface shows, as 0x00RRGGBB.
    std::vector<uint32_t> Shown(int& width, int& height) {
        SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
        EXPECT_NE(surface, nullptr);
        if (surface == nullptr) return {};
        EXPECT_EQ(surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
        width = surface->w;
        height = surface->h;
        std::vector<uint32_t> shown(size_t(width) * height);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                size_t(y) * surface->pitch);
            for (int x = 0; x < width; ++x) shown[size_t(y) * width + x] = row[x] & 0xFFFFFF;
        }
        return shown;
    }

    void PushWindowEvent(Uint8 what) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(sdlWindow);
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    // The next message, taken from the queue without dispatching it.
    static MSG Take() {
        MSG msg = {};
        EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        return msg;
    }

    HWND window = nullptr;
    SDL_Window* sdlWindow = nullptr;
    // The window's scale: fixed, whatever desktop the dummy driver reports.
    const char* scale = "1";
};

TEST_F(SdlBackendTest, WindowHasTheClientSizeAndTheTitleInUtf8) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "\xEC\x82\x90\xEC\x95\xBD\xEC\xBE\x85!!");  // 삐약쾅!! in UTF-8
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE, 0u);
}

struct KeyCase {
    SDL_Keycode sdl;
    int virtualKey;
};

TEST_F(SdlBackendTest, KeysArriveWithWindowsVirtualKeyCodes) {
    const KeyCase cases[] = {
        {SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},  {SDLK_DOWN, VK_DOWN},
        {SDLK_SPACE, VK_SPACE},   {SDLK_RETURN, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_a, 'A'},
        {SDLK_z, 'Z'},            {SDLK_0, '0'},              {SDLK_9, '9'},           {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, VK_SHIFT},  {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL}, {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F12},       {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},
    };
    for (const KeyCase& c : cases) {
        PushKey(c.sdl, true);
        PushKey(c.sdl, false);
        MSG down = Take();
        MSG up = Take();
        EXPECT_EQ(down.message, static_cast<UINT>(WM_KEYDOWN)) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(down.wParam, WPARAM(c.virtualKey)) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(up.message, static_cast<UINT>(WM_KEYUP)) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(up.hwnd, window);
    }
}

TEST_F(SdlBackendTest, RepeatAndAltBecomeWhatWindowsSends) {
    PushKey(SDLK_SPACE, true);
    PushKey(SDLK_SPACE, true, true);
    PushKey(SDLK_SPACE, false);
    PushKey(SDLK_LALT, true);
    PushKey(SDLK_x, true);
    PushKey(SDLK_x, false);
    PushKey(SDLK_LALT, false);
    // Alt let go after Alt+X is a plain key-up, as on Windows.
    const UINT expected[] = {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP};
    for (UINT message : expected) EXPECT_EQ(Take().message, message);
}

TEST_F(SdlBackendTest, AltF4FromTheKeyboardClosesTheWindow) {
    PushKey(SDLK_LALT, true);
    PushKey(SDLK_F4, true);
    PumpAll();
    ASSERT_FALSE(ReceivedMessages().empty());
    EXPECT_EQ(ReceivedMessages().back().message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(FindSdlWindow(), nullptr) << "the SDL window went with it";
}

TEST_F(SdlBackendTest, CloseButtonClosesAndExposureRepaints) {
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PumpAll();
    ASSERT_EQ(ReceivedMessages().size(), 1u);
    EXPECT_EQ(ReceivedMessages()[0].message, static_cast<UINT>(WM_PAINT));

    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PumpAll();
    const UINT expected[] = {WM_PAINT, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY};
    ASSERT_EQ(ReceivedMessages().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ReceivedMessages()[i].message, expected[i]) << i;
}

TEST_F(SdlBackendTest, MouseArrivesInClientCoordinates) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(sdlWindow);
    event.motion.x = 320;
    event.motion.y = 200;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(sdlWindow);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 320;
    event.button.y = 200;
    SDL_PushEvent(&event);
    MSG move = Take();
    EXPECT_EQ(move.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(move.lParam, LPARAM((200 << 16) | 320));
    Take();  // the move to where the button went down
    EXPECT_EQ(Take().message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(SdlBackendTest, ReleasingABlittedWindowDCPresentsAndCallsTheHook) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 640, 480);
    SelectObject(memory, bitmap);
    int presents = 0;
    platform::SetPresentHook([&presents] { ++presents; });
    for (int frame = 0; frame < 3; ++frame) {
        HDC dc = GetDC(window);
        BitBlt(dc, 0, 0, 640, 480, memory, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
    }
    EXPECT_EQ(presents, 3);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(SdlBackendTest, PresentedPictureIsTheClientPictureAtScaleOne) {
    const std::vector<uint32_t> picture = PresentPattern();
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> shown = Shown(width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    EXPECT_TRUE(shown == picture);
}

class SdlBackendAtScaleTwo : public SdlBackendTest {
protected:
    SdlBackendAtScaleTwo() { scale = "2"; }
};

TEST_F(SdlBackendAtScaleTwo, WindowShowsEachClientPixelAsATwoByTwoBlock) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 960);
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 640) << "the game still sees its own client area";
    EXPECT_EQ(client.bottom - client.top, 480);

    const std::vector<uint32_t> picture = PresentPattern();
    const std::vector<uint32_t> shown = Shown(width, height);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 960);
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            ASSERT_EQ(shown[size_t(y) * 1280 + x], picture[size_t(y / 2) * 640 + x / 2]) << "at " << x << "," << y;
        }
    }
}

struct PointCase {
    int x, y;              // in the window
    int clientX, clientY;  // what the game gets
};

TEST_F(SdlBackendAtScaleTwo, MouseArrivesInClientCoordinates) {
    const PointCase cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 3, 1, 1}, {641, 479, 320, 239}, {1279, 959, 639, 479}};
    for (const PointCase& c : cases) {
        PushMouse(SDL_MOUSEMOTION, c.x, c.y);
        EXPECT_EQ(Take().lParam, LPARAM((c.clientY << 16) | c.clientX)) << c.x << "," << c.y;
    }
    PushMouse(SDL_MOUSEBUTTONDOWN, 1001, 501);
    EXPECT_EQ(Take().lParam, LPARAM((250 << 16) | 500));
    MSG down = Take();
    EXPECT_EQ(down.message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(down.lParam, LPARAM((250 << 16) | 500));
}

struct ScaleCase {
    const char* asked;  // PPIYAKKWANG_SCALE; null: unset
    int desktopWidth, desktopHeight;
    int scale;
    bool complains;
};

// The largest scale within three quarters of the desktop, or the one asked
// for; a value that is no scale from 1 to 8 gets one line and is ignored.
TEST(SdlStartingScale, AskedForOrTheLargestWithinThreeQuartersOfTheDesktop) {
    const ScaleCase cases[] = {
        {nullptr, 1024, 768, 1, false},   {nullptr, 1920, 1080, 1, false},  {nullptr, 2560, 1440, 2, false},
        {nullptr, 3840, 2160, 3, false},  {nullptr, 1707, 1280, 2, false},  {nullptr, 1706, 1280, 1, false},
        {nullptr, 1707, 1279, 1, false},  {nullptr, 0, 0, 1, false},        {nullptr, 40000, 40000, 8, false},
        {"3", 1024, 768, 3, false},       {"1", 3840, 2160, 1, false},      {"8", 800, 600, 8, false},
        {"0", 2560, 1440, 2, true},       {"9", 2560, 1440, 2, true},       {"2x", 3840, 2160, 3, true},
        {"", 3840, 2160, 3, true},        {"-2", 1024, 768, 1, true},
    };
    for (const ScaleCase& c : cases) {
        if (c.asked == nullptr) {
            unsetenv("PPIYAKKWANG_SCALE");
        } else {
            setenv("PPIYAKKWANG_SCALE", c.asked, 1);
        }
        ::testing::internal::CaptureStderr();
        const int scale = platform::StartingScale(640, 480, c.desktopWidth, c.desktopHeight);
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string name = c.asked == nullptr ? "unset" : std::string("\"") + c.asked + "\"";
        EXPECT_EQ(scale, c.scale) << name << " on " << c.desktopWidth << "x" << c.desktopHeight;
        if (c.complains) {
            EXPECT_EQ(said.rfind("ppiyakkwang: PPIYAKKWANG_SCALE=", 0), 0u) << name << ": " << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << name << ": " << said;
        } else {
            EXPECT_EQ(said, "") << name;
        }
    }
    unsetenv("PPIYAKKWANG_SCALE");
}

struct KeypadCase {
    SDL_Keycode key;
    Uint16 mod;
    int virtualKey;
};

// Windows: the keypad's digits with NumLock off are the cursor keys printed
// under them; with NumLock on they are VK_NUMPAD0 and on.
TEST_F(SdlBackendTest, KeypadFollowsNumLockAsOnWindows) {
    const KeypadCase cases[] = {
        {SDLK_KP_2, KMOD_NONE, VK_DOWN},       {SDLK_KP_4, KMOD_NONE, VK_LEFT},     {SDLK_KP_6, KMOD_NONE, VK_RIGHT},
        {SDLK_KP_8, KMOD_NONE, VK_UP},         {SDLK_KP_7, KMOD_NONE, VK_HOME},     {SDLK_KP_9, KMOD_NONE, VK_PRIOR},
        {SDLK_KP_1, KMOD_NONE, VK_END},        {SDLK_KP_3, KMOD_NONE, VK_NEXT},     {SDLK_KP_0, KMOD_NONE, VK_INSERT},
        {SDLK_KP_5, KMOD_NONE, VK_CLEAR},      {SDLK_KP_PERIOD, KMOD_NONE, VK_DELETE},
        {SDLK_KP_2, KMOD_NUM, VK_NUMPAD2},     {SDLK_KP_4, KMOD_NUM, VK_NUMPAD4},   {SDLK_KP_6, KMOD_NUM, VK_NUMPAD6},
        {SDLK_KP_8, KMOD_NUM, VK_NUMPAD8},     {SDLK_KP_0, KMOD_NUM, VK_NUMPAD0},   {SDLK_KP_PERIOD, KMOD_NUM, VK_DECIMAL},
        {SDLK_KP_PLUS, KMOD_NONE, VK_ADD},     {SDLK_KP_MINUS, KMOD_NUM, VK_SUBTRACT},
        {SDLK_KP_MULTIPLY, KMOD_NONE, VK_MULTIPLY}, {SDLK_KP_DIVIDE, KMOD_NUM, VK_DIVIDE},
        {SDLK_KP_ENTER, KMOD_NUM, VK_RETURN},  {SDLK_NUMLOCKCLEAR, KMOD_NONE, VK_NUMLOCK},
    };
    for (const KeypadCase& c : cases) {
        PushKey(c.key, true, false, c.mod);
        PushKey(c.key, false, false, c.mod);
        MSG down = Take();
        MSG up = Take();
        const std::string name = std::string(SDL_GetKeyName(c.key)) + (c.mod == KMOD_NUM ? " with NumLock" : "");
        EXPECT_EQ(down.message, static_cast<UINT>(WM_KEYDOWN)) << name;
        EXPECT_EQ(down.wParam, WPARAM(c.virtualKey)) << name;
        EXPECT_EQ(up.message, static_cast<UINT>(WM_KEYUP)) << name;
        EXPECT_EQ(up.wParam, WPARAM(c.virtualKey)) << name;
    }
}

bool FullscreenOn(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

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

// Alt+Tab away: SDL lets go of the keys it saw held, then reports the focus
// lost. That release of Alt is no lone tap (a plain key-up); a tap after it is.
TEST_F(SdlBackendTest, AltLetGoAsTheFocusGoesAsksForNoMenu) {
    PushKey(SDLK_LALT, true, false, KMOD_LALT);
    PushKey(SDLK_LALT, false);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PumpAll();
    ASSERT_EQ(ReceivedMessages().size(), 2u);
    EXPECT_EQ(ReceivedMessages()[1].message, static_cast<UINT>(WM_KEYUP));
    PushKey(SDLK_LALT, true, false, KMOD_LALT);
    PushKey(SDLK_LALT, false);
    // Esc leaves the menu the tap enters; its release reaches the window.
    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_ESCAPE, false);
    PumpAll();
    ASSERT_EQ(ReceivedMessages().size(), 6u);
    EXPECT_EQ(ReceivedMessages()[4].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(ReceivedMessages()[4].wParam, WPARAM(SC_KEYMENU));
    EXPECT_EQ(ReceivedMessages()[5].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(ReceivedMessages()[5].wParam, WPARAM(VK_ESCAPE));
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

// The steady clock's milliseconds, as the sdl backend's timeGetTime counts them.
uint32_t SteadyMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// A poll (asked for at once after the reading before) in the millisecond of
// that reading sleeps into a later one, so back-to-back readings do not
// repeat; every reading is the real time: never behind the steady clock when
// it is taken, never ahead of it. A thread preempted between two readings
// makes the second no poll, which may repeat: a few are allowed.
TEST_F(SdlBackendTest, PolledReadingsDoNotRepeatAndAreTheSteadyClocksMilliseconds) {
    int repeats = 0;
    DWORD previous = timeGetTime();
    for (int i = 0; i < 50; ++i) {
        const uint32_t before = SteadyMilliseconds();
        const DWORD now = timeGetTime();
        const uint32_t after = SteadyMilliseconds();
        repeats += now == previous;
        EXPECT_LE(int32_t(before - now), 0) << "reading " << i << " is behind the clock";
        EXPECT_LE(int32_t(now - after), 0) << "reading " << i << " is ahead of the clock";
        previous = now;
    }
    EXPECT_LE(repeats, 3);
}

// The game's pacing loop, with a period of 20 ms: however the clock sleeps
// once it has learnt the period, each wait ends on a reading that is the real
// time and at least a period after the last, and a reading between waits is
// the real time too.
TEST_F(SdlBackendTest, PacingLoopOnTheClockSeesTheRealTime) {
    DWORD last = timeGetTime();
    for (int frame = 0; frame < 12; ++frame) {
        const uint32_t before = SteadyMilliseconds();
        const DWORD between = timeGetTime();
        EXPECT_LE(int32_t(before - between), 0) << "frame " << frame;
        EXPECT_LE(int32_t(between - SteadyMilliseconds()), 0) << "frame " << frame;
        DWORD now = timeGetTime();
        while (now - last < 20) now = timeGetTime();
        EXPECT_LE(int32_t(now - SteadyMilliseconds()), 0) << "frame " << frame << " ended ahead of the clock";
        last = now;
    }
}

// A pad plugged in for each test (tests/support/virtual_pad.h).
class SdlPadTest : public SdlBackendTest {
protected:
    void SetUp() override {
        SdlBackendTest::SetUp();
        ASSERT_TRUE(pad.Attach());
        PumpAll();  // the backend opens the pad it was told of
        ReceivedMessages().clear();
    }
    void TearDown() override {
        if (pad.joystick != nullptr) Unplug();
        SdlBackendTest::TearDown();
    }

    void Unplug() {
        pad.Detach();
        PumpAll();
    }

    void Button(SDL_GameControllerButton button, bool down) {
        pad.Button(button, down);
        PumpAll();
    }

    void Stick(int x, int y) {
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, x);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, y);
        PumpAll();
    }

    // The key messages the window got, without the characters.
    static std::vector<Received> Keys() {
        std::vector<Received> keys;
        for (const Received& r : ReceivedMessages()) {
            if (r.message == WM_KEYDOWN || r.message == WM_KEYUP) keys.push_back(r);
        }
        return keys;
    }

    VirtualPad pad;
};

struct PadKey {
    UINT message;
    WPARAM virtualKey;
};

void ExpectKeys(const std::vector<Received>& got, const std::vector<PadKey>& expected, const std::string& name) {
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << name << ", key message " << i;
        EXPECT_EQ(got[i].wParam, expected[i].virtualKey) << name << ", key message " << i;
    }
}

struct PadButtonCase {
    SDL_GameControllerButton button;
    int virtualKey;
    bool extended;  // the arrows are extended keys on the keyboard
};

// Windows' lParam bits, as the keyboard's keys carry them.
constexpr LPARAM KEY_PRESSED_BITS = 1;
constexpr LPARAM KEY_RELEASED_BITS = 1 | (LPARAM(1) << 30) | LPARAM(uint32_t(1) << 31);
constexpr LPARAM KEY_EXTENDED_BIT = LPARAM(1) << 24;

TEST_F(SdlPadTest, DpadIsTheArrowsAndFaceButtonsAreTheSpaceBar) {
    const PadButtonCase cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT, true}, {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP, true},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT, true}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN, true},
        {SDL_CONTROLLER_BUTTON_A, VK_SPACE, false}, {SDL_CONTROLLER_BUTTON_B, VK_SPACE, false},
        {SDL_CONTROLLER_BUTTON_X, VK_SPACE, false}, {SDL_CONTROLLER_BUTTON_Y, VK_SPACE, false},
    };
    for (const PadButtonCase& c : cases) {
        const std::string name = SDL_GameControllerGetStringForButton(c.button);
        ReceivedMessages().clear();
        Button(c.button, true);
        Button(c.button, false);
        const std::vector<Received> keys = Keys();
        ExpectKeys(keys, {{WM_KEYDOWN, WPARAM(c.virtualKey)}, {WM_KEYUP, WPARAM(c.virtualKey)}}, name);
        if (keys.size() != 2) continue;
        const LPARAM extended = c.extended ? KEY_EXTENDED_BIT : 0;
        EXPECT_EQ(keys[0].lParam, KEY_PRESSED_BITS | extended) << name;
        EXPECT_EQ(keys[1].lParam, KEY_RELEASED_BITS | extended) << name;
    }
    ReceivedMessages().clear();
    Button(SDL_CONTROLLER_BUTTON_A, true);
    PumpAll();
    const std::vector<Received> got = ReceivedMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_CHAR)) << "the space bar's character comes too";
    EXPECT_EQ(got[1].wParam, WPARAM(' '));
}

struct StickCase {
    const char* name;
    std::vector<std::pair<int, int>> moves;  // left stick positions, one after the other
    std::vector<PadKey> keys;
};

TEST_F(SdlPadTest, StickIsTheArrowsWithADeadZoneAndDiagonals) {
    const StickCase cases[] = {
        {"resting off centre", {{3000, -3000}, {-5000, 4000}, {0, 0}}, {}},
        {"right and back", {{30000, 0}, {0, 0}}, {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}},
        {"up, a little off the axis", {{-6000, -30000}, {0, 0}}, {{WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}}},
        {"round from right through the diagonal to down",
         {{32767, 0}, {30000, 12000}, {23000, 23000}, {12000, 30000}, {0, 32767}, {0, 0}},
         {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYUP, VK_RIGHT}, {WM_KEYUP, VK_DOWN}}},
        {"straight across from left to right", {{-32768, 0}, {32767, 0}, {0, 0}},
         {{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}},
        {"up-left", {{-20000, -20000}, {0, 0}},
         {{WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_LEFT}, {WM_KEYUP, VK_UP}}},
    };
    for (const StickCase& c : cases) {
        ReceivedMessages().clear();
        for (const auto& move : c.moves) Stick(move.first, move.second);
        ExpectKeys(Keys(), c.keys, c.name);
    }
}

// The stick and the d-pad on one arrow, and the keyboard on it too: the key
// goes up only when the last of them lets go.
TEST_F(SdlPadTest, ArrowHeldByStickDpadAndKeyboardGoesUpWithTheLast) {
    Stick(30000, 0);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    PushKey(SDLK_RIGHT, true);
    PumpAll();
    Stick(0, 0);
    PushKey(SDLK_RIGHT, false);
    PumpAll();
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_RIGHT}}, "while the d-pad holds it");
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}, "at the last");
}

TEST_F(SdlPadTest, PadPulledOutLetsGoOfWhatItHeldAndAnotherPlugsIn) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Stick(-30000, 0);
    Unplug();
    std::vector<Received> keys = Keys();
    ExpectKeys(keys, {{WM_KEYDOWN, VK_SPACE}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}, {WM_KEYUP, VK_SPACE}},
               "pulled out");

    SetUp();
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_UP}}, "plugged in while the game runs");
}

// Where SDL can show no box (no display, no zenity), the notice goes to
// standard error in UTF-8, and the program goes on.
TEST(SdlMessageBox, WithNoBoxTheNoticeGoesToStandardErrorInUtf8) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("PATH", "/nonexistent-ppiyak-path", 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            platform::SelectBackend(platform::Backend::Sdl);
            MessageBoxA(nullptr, "\xC6\xC4\xC0\xCF\xBE\xF7\xBE\xEE", GAME_TITLE, MB_OK);  // 파일업어
            std::fputs("went on\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        // 삐약쾅!!: 파일업어, in UTF-8
        "^\xEC\x82\x90\xEC\x95\xBD\xEC\xBE\x85!!: \xED\x8C\x8C\xEC\x9D\xBC\xEC\x97\x85\xEC\x96\xB4\n"
        "went on\n$");
}

struct NoDisplayCase {
    const char* name;
    const char* videoDriver;  // null: SDL picks one itself
    const char* runtimeDir;   // XDG_RUNTIME_DIR; null: unset
};

class SdlBackendFailure : public ::testing::TestWithParam<NoDisplayCase> {};

// A fresh process each time: SDL keeps its video state for the whole process.
TEST_P(SdlBackendFailure, NoDisplayIsOneLineAndExitStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            if (GetParam().runtimeDir != nullptr) {
                setenv("XDG_RUNTIME_DIR", GetParam().runtimeDir, 1);
            } else {
                unsetenv("XDG_RUNTIME_DIR");
            }
            if (GetParam().videoDriver != nullptr) {
                setenv("SDL_VIDEODRIVER", GetParam().videoDriver, 1);
            } else {
                unsetenv("SDL_VIDEODRIVER");
            }
            platform::SelectBackend(platform::Backend::Sdl);
            CreateRecordingWindow();
        },
        ::testing::ExitedWithCode(1),
        "^ppiyakkwang: cannot open a display \\(.*\\); set PPIYAKKWANG_BACKEND=headless to run without a window\n$");
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlBackendFailure,
                         ::testing::Values(NoDisplayCase{"UnknownDriver", "no-such-driver", nullptr},
                                           NoDisplayCase{"X11WithoutDisplay", "x11", "/nonexistent-ppiyak-runtime"},
                                           NoDisplayCase{"NothingButTheInvisibleFallback", nullptr,
                                                         "/nonexistent-ppiyak-runtime"},
                                           // libwayland complains of an unset runtime folder
                                           // when asked: it must not be asked.
                                           NoDisplayCase{"NoRuntimeFolder", nullptr, nullptr},
                                           NoDisplayCase{"RelativeRuntimeFolder", nullptr, "run"}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });

}  // namespace
