// What the X server shows of a window on the sdl backend's x11 driver, at
// scales 1 and 2, read back with XGetImage over a connection of the test's
// own: frame after frame of a game-like sequence (a 16-bit frame changing
// here and there or not at all, text over it, the whole picture copied into
// the window), where only the rows that changed are handed over, on their own
// thread; after the X server reports the window exposed; and around a
// fullscreen switch, with no white frame. Run on a private Xvfb by on_xvfb.sh.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/include/platform_control.h"
#include "tests/support/win32_fixture.h"

// Last: Xlib's macros (None, Bool, Status) would clash with what comes above.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// At scale 1 the window's picture lives in the shared surface; at 2 it is
// drawn into it, each pixel a 2 x 2 block.
class SdlX11PresentTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through tests/support/on_xvfb.sh";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("PPIYAKKWANG_SCALE", std::to_string(GetParam()).c_str(), 1);
        platform::SelectBackend(platform::Backend::Sdl);
        platform::ResetForTest();
        // No background brush: on an exposure nothing but the backend puts
        // the picture back.
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "present";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "present", "present", WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                                 648, 507, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWDEFAULT);
        UpdateWindow(window);
        // The layer's one SDL window; SDL numbers windows from 1.
        SDL_Window* sdlWindow = nullptr;
        for (Uint32 id = 1; id < 1000 && sdlWindow == nullptr; ++id) sdlWindow = SDL_GetWindowFromID(id);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(sdlWindow, &info)) << SDL_GetError();
        xWindow = info.info.x11.window;
        reader = XOpenDisplay(nullptr);
        ASSERT_NE(reader, nullptr);
        frame.assign(size_t(WIDTH) * HEIGHT, 0x1111);
    }
    void TearDown() override {
        if (reader != nullptr) XCloseDisplay(reader);
        platform::ResetForTest();
        platform::SelectBackend(platform::Backend::Headless);
        unsetenv("PPIYAKKWANG_SCALE");
    }

    static void PumpMessages() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    // The game's steps: the messages, the frame into the off-screen picture,
    // text over it, the whole of it into the window, whose DC's release
    // presents it.
    void DrawFrame(MemoryPicture& offscreen, int number) {
        PumpMessages();
        const BITMAPINFO info = Header16(WIDTH, -HEIGHT);
        SetDIBitsToDevice(offscreen.dc, 0, 0, WIDTH, HEIGHT, 0, 0, 0, HEIGHT, frame.data(), &info,
                          DIB_RGB_COLORS);
        SetBkMode(offscreen.dc, TRANSPARENT);
        SetTextColor(offscreen.dc, RGB(255, 255, 255));
        char text[32];
        const int length = wsprintfA(text, "frame %d", number / 7);
        TextOutA(offscreen.dc, 10, 10, text, length);
        HDC windowDC = GetDC(window);
        BitBlt(windowDC, 0, 0, WIDTH, HEIGHT, offscreen.dc, 0, 0, SRCCOPY);
        ReleaseDC(window, windowDC);
    }

    // Once the last hand-over is done (a message check waits for it), the
    // window as the X server has it, 0x00RRGGBB.
    std::vector<uint32_t> OnTheServer() {
        PumpMessages();
        const int scale = GetParam();
        XImage* image = XGetImage(reader, xWindow, 0, 0, WIDTH * scale, HEIGHT * scale, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (image == nullptr) return pixels;
        for (int y = 0; y < HEIGHT * scale; ++y) {
            for (int x = 0; x < WIDTH * scale; ++x) pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return pixels;
    }

    // The picture as the window shows it: each pixel a block at the scale.
    static std::vector<uint32_t> Shown(const MemoryPicture& picture) {
        const int scale = GetParam();
        const std::vector<uint32_t> pixels = picture.Pixels();
        std::vector<uint32_t> shown;
        for (int y = 0; y < HEIGHT * scale; ++y) {
            for (int x = 0; x < WIDTH * scale; ++x) shown.push_back(pixels[size_t(y / scale) * WIDTH + x / scale]);
        }
        return shown;
    }

    HWND window = nullptr;
    Window xWindow = 0;
    Display* reader = nullptr;
    std::vector<uint16_t> frame;
};

TEST_P(SdlX11PresentTest, ServerHasEveryFrameAsTheWindowDrewIt) {
    MemoryPicture offscreen(WIDTH, HEIGHT);
    std::mt19937 random(20061218);
    auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int number = 0; number < 60; ++number) {
        switch (number % 4) {
        case 0:  // a sprite's box moves
        case 1: {
            const int x = between(0, WIDTH - 40);
            const int y = between(0, HEIGHT - 30);
            const uint16_t colour = uint16_t(between(0, 0x7FFF));
            for (int row = y; row < y + 30; ++row) {
                for (int column = x; column < x + 40; ++column) frame[size_t(row) * WIDTH + column] = colour;
            }
            break;
        }
        case 2:  // nothing changes
            break;
        default:  // everything changes
            for (uint16_t& pixel : frame) pixel = uint16_t(pixel * 31 + 7) & 0x7FFF;
            break;
        }
        DrawFrame(offscreen, number);
        if (number % 5 == 4 || number == 59) {
            ASSERT_EQ(OnTheServer(), Shown(offscreen)) << "after frame " << number;
        }
    }
}

TEST_P(SdlX11PresentTest, ExposedWindowGetsItsWholePictureBack) {
    MemoryPicture offscreen(WIDTH, HEIGHT);
    DrawFrame(offscreen, 0);
    DrawFrame(offscreen, 1);
    ASSERT_EQ(OnTheServer(), Shown(offscreen));

    // The window's picture lost, as when another window covered it (Xvfb
    // keeps what a window covers, so it is painted over here), and the
    // exposure the X server then reports.
    GC gc = XCreateGC(reader, xWindow, 0, nullptr);
    XSetForeground(reader, gc, BlackPixel(reader, DefaultScreen(reader)));
    XFillRectangle(reader, xWindow, gc, 0, 0, WIDTH * GetParam(), HEIGHT * GetParam());
    XFreeGC(reader, gc);
    XClearArea(reader, xWindow, 0, 0, 0, 0, True);
    XSync(reader, False);
    SDL_Delay(100);

    // The next frame changes one pixel only.
    frame[size_t(200) * WIDTH + 300] = 0x7C00;
    DrawFrame(offscreen, 2);
    EXPECT_EQ(OnTheServer(), Shown(offscreen));
}

// Paints seen by a window whose class paints white.
int PaintsSeen = 0;

LRESULT CALLBACK CountsPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++PaintsSeen;
    return DefWindowProcA(window, message, wParam, lParam);
}

// White pixels in a grid over the whole X window, 16 pixels apart.
int WhiteSamples(Display* reader, Window xWindow) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(reader, xWindow, &attributes)) return -1;
    XImage* image = XGetImage(reader, xWindow, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    int white = 0;
    for (int y = 0; y < attributes.height; y += 16) {
        for (int x = 0; x < attributes.width; x += 16) white += (XGetPixel(image, x, y) & 0xFFFFFF) == 0xFFFFFF;
    }
    XDestroyImage(image);
    return white;
}

// F11 into fullscreen and out again while the game goes on drawing: the
// exposures X sends for the backend's own switch put the picture back up, and
// no WM_PAINT paints the white class background over it in between.
TEST_P(SdlX11PresentTest, FullscreenSwitchShowsNoWhiteFrame) {
    DestroyWindow(window);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountsPaints;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "white";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "white", "white", WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 648, 507,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    SDL_Window* sdlWindow = nullptr;
    for (Uint32 id = 1; id < 1000 && sdlWindow == nullptr; ++id) sdlWindow = SDL_GetWindowFromID(id);
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdlWindow, &info)) << SDL_GetError();
    xWindow = info.info.x11.window;

    MemoryPicture offscreen(WIDTH, HEIGHT);
    int number = 0;
    DrawFrame(offscreen, number++);
    SDL_Delay(100);
    DrawFrame(offscreen, number++);
    PaintsSeen = 0;
    for (int toggle = 0; toggle < 2; ++toggle) {
        for (bool down : {true, false}) {
            SDL_Event event = {};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = SDL_GetWindowID(sdlWindow);
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = SDLK_F11;
            event.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&event);
        }
        for (int frame = 0; frame < 30; ++frame) {
            DrawFrame(offscreen, number++);
            const int white = WhiteSamples(reader, xWindow);
            EXPECT_LT(white, 50) << "a white picture " << frame << " frames after switch " << toggle;
            SDL_Delay(10);
        }
        const bool fullscreen = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        EXPECT_EQ(fullscreen, toggle == 0);
    }
    EXPECT_EQ(PaintsSeen, 0) << "the switch's exposures reached the window as WM_PAINT";
}

INSTANTIATE_TEST_SUITE_P(Scales, SdlX11PresentTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& scale) { return "x" + std::to_string(scale.param); });

}  // namespace
