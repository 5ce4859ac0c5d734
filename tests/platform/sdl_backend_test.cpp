// The sdl backend on SDL's dummy video driver: the window and its title, SDL
// events arriving as the messages Windows sends, presenting, and the one-line
// failure when no display can be opened.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/include/platform_control.h"
#include "tests/platform/recording_window.h"

namespace {

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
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

    void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(sdlWindow);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&event);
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
    const UINT expected[] = {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP};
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

struct NoDisplayCase {
    const char* name;
    const char* videoDriver;  // null: SDL picks one itself
};

class SdlBackendFailure : public ::testing::TestWithParam<NoDisplayCase> {};

// A fresh process each time: SDL keeps its video state for the whole process.
TEST_P(SdlBackendFailure, NoDisplayIsOneLineAndExitStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            // A runtime folder with no Wayland socket (unset, libwayland would
            // print a line of its own).
            setenv("XDG_RUNTIME_DIR", "/nonexistent-ppiyak-runtime", 1);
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
                         ::testing::Values(NoDisplayCase{"UnknownDriver", "no-such-driver"},
                                           NoDisplayCase{"X11WithoutDisplay", "x11"},
                                           NoDisplayCase{"NothingButTheInvisibleFallback", nullptr}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });

}  // namespace
