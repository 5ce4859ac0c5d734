// The layer's windows and window classes behind HWND and the class names.
// Owned by user/window.cpp and user/window_class.cpp; the queue, the default
// window procedure, GDI and the backends look windows up here.
#ifndef PPIYAK_PLATFORM_WINDOW_TABLE_H
#define PPIYAK_PLATFORM_WINDOW_TABLE_H

#include <windows.h>

#include <functional>
#include <string>

#include "gdi/gdi_objects.h"

namespace platform {

struct BackendHooks;

// The fixed frame: a border on the left, right and bottom, a caption on top.
constexpr int FRAME_BORDER = 4;
constexpr int FRAME_CAPTION = 23;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    HWND handle = nullptr;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    RECT outer = {0, 0, 0, 0};
    Picture client;                         // what the window shows
    const BackendHooks* backend = nullptr;  // the one that made its surface
    bool visible = false;
    bool invalid = false;     // needs a WM_PAINT
    bool destroying = false;  // inside DestroyWindow
};

// Null for a class name that is not registered (names compare as Windows does:
// ASCII letters without regard to case).
const WindowClass* FindWindowClass(const char* name);
void ForgetWindowClasses();

// Null for a handle that is not a live window.
Window* LookupWindow(HWND window);
// The window that keyboard and mouse input goes to: the newest live one.
Window* InputWindow();
// A visible window waiting for WM_PAINT, or null.
Window* FirstInvalidWindow();
// Marks every live window as needing a repaint (its picture was lost).
void InvalidateAllWindows();
// Destroys every window without sending it any message.
void ForgetAllWindows();

// Calls the window's procedure at once, as a sent message does; 0 for a dead window.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Puts the window's client picture on its screen.
void PresentWindow(const Window& window);
// Returns once the window's client picture may be drawn into: its backend's
// display has stopped reading it.
void WaitForDisplay(const Window& window);

// Run after a blitted window DC has been released and its picture shown.
extern std::function<void()> PresentHook;

}  // namespace platform

#endif
