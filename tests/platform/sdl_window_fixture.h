// The sdl backend's tests' window: SDL's dummy video driver, the layer on the
// sdl backend, one recording window shown at a fixed scale, and the SDL events
// a test pushes to it. Shared by the sdl backend's test files (sdl_*_test.cpp).
#ifndef PPIYAK_TESTS_PLATFORM_SDL_WINDOW_FIXTURE_H
#define PPIYAK_TESTS_PLATFORM_SDL_WINDOW_FIXTURE_H

#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/include/platform_control.h"
#include "tests/platform/recording_window.h"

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

inline bool FullscreenOn(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

struct PointCase {
    int x, y;              // in the window
    int clientX, clientY;  // what the game gets
};

#endif
