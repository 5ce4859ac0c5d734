// The hooks a backend fills so that the layer's core (windows, queue, GDI)
// runs on a real screen or in memory. sdl.cpp, web.cpp and headless.cpp each
// define one table; backend.cpp keeps the active one. The core calls nothing else.
#ifndef PPIYAK_PLATFORM_BACKEND_H
#define PPIYAK_PLATFORM_BACKEND_H

#include <windows.h>

#include <cstdint>
#include <string>

#include "gdi/gdi_objects.h"

namespace platform {

struct BackendHooks {
    // Makes the screen surface of a new window with a client area of
    // width x height, still hidden. False, with a reason, when none can be made.
    bool (*openSurface)(HWND window, const char* title, int width, int height, std::string& failure);
    // Drops the surface of a destroyed window.
    void (*closeSurface)(HWND window);
    // Applies a ShowWindow command (SW_HIDE, SW_MINIMIZE, SW_SHOWMINIMIZED or a show).
    void (*showSurface)(HWND window, int showCommand);
    // Puts the window's client picture on its screen.
    void (*present)(HWND window, const Picture& client);
    // Returns once the display has stopped reading the window's client
    // picture from an earlier present, so that it may be drawn into.
    void (*waitForDisplay)(HWND window);
    // Turns the system's pending events into messages; returns at once.
    void (*pollEvents)();
    // Waits until the system has delivered at least one event. False when no
    // event can ever come, so that the caller does not hang.
    bool (*waitEvents)();
    // Milliseconds of a monotonic clock.
    uint32_t (*readClock)();
    // A modal notice with MB_* type; returns when it has been dismissed.
    void (*showMessageBox)(const char* text, const char* caption, unsigned type);
};

extern const BackendHooks SdlBackend;       // backend/sdl/sdl.cpp
extern const BackendHooks WebBackend;       // backend/web/web.cpp, in the browser build
extern const BackendHooks HeadlessBackend;  // backend/headless.cpp

// The build's real screen, Backend::Sdl's table: SdlBackend on the desktop
// (backend/sdl/screen.cpp), WebBackend in the browser (backend/web/web.cpp).
extern const BackendHooks& ScreenBackend;

// The backend chosen by SelectBackend (the screen until one is chosen).
const BackendHooks& ActiveBackend();

}  // namespace platform

#endif
