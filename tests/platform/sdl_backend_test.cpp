// The sdl backend on SDL's dummy video driver: the window, its title and its
// scale, SDL events arriving as the messages Windows sends (the keypad and
// NumLock among them, a release by focus loss), the clock, the picture it
// presents, the fallback of a message box, and the one-line failure when no
// display can be opened. Fullscreen and pads have files of their own
// (sdl_fullscreen_test.cpp, sdl_pad_test.cpp).
#include <SDL.h>
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/sdl/view.h"
#include "tests/platform/sdl_window_fixture.h"

namespace {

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
