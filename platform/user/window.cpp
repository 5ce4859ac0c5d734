// Windows: creation with its WM_CREATE, showing, painting on demand, destruction
// with its WM_DESTROY, and the fixed frame's geometry (AdjustWindowRectEx).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "backend/backend.h"
#include "user/message_queue.h"
#include "user/window_table.h"

namespace platform {

// Keeps the live windows in one map ordered by handle number, and answers both the platform
// helpers and the Win32 calls from it. CreateWindowExA opens the backend surface and files the
// window before it sends WM_CREATE, so the procedure can already look up its own handle.
// DestroyWindow sends WM_DESTROY while the window is still filed, then closes the surface and
// erases the entry. A window procedure may change the map, so a Window pointer held across
// SendToWindow has to be looked up again.
std::function<void()> PresentHook;

namespace {

// Handles are numbers of our own, never reused, so a stale handle finds nothing.
uintptr_t NextWindowId = 0x10000;
// Owns the windows: erasing an entry frees its Window, while adding or erasing others leaves its
// address valid.
std::map<uintptr_t, std::unique_ptr<Window>> Windows;

uintptr_t IdOf(HWND window) { return reinterpret_cast<uintptr_t>(window); }

// Where CW_USEDEFAULT puts a window.
constexpr int DEFAULT_POSITION = 0;

int Placed(int coordinate) { return coordinate == CW_USEDEFAULT ? DEFAULT_POSITION : coordinate; }

// A window smaller than its frame gets an empty client area, not a negative one: outer 6 with
// frame 8 gives 0.
int ClientExtent(int outer, int frame) { return outer > frame ? outer - frame : 0; }

}  // namespace

Window* LookupWindow(HWND window) {
    auto it = Windows.find(IdOf(window));
    return it == Windows.end() ? nullptr : it->second.get();
}

// Ids only grow, so the last key is the newest window; visibility plays no part.
Window* InputWindow() { return Windows.empty() ? nullptr : Windows.rbegin()->second.get(); }

// Oldest window first. The flag stays set here, so the same window comes back until it is cleared
// elsewhere.
Window* FirstInvalidWindow() {
    for (auto& entry : Windows) {
        if (entry.second->visible && entry.second->invalid) return entry.second.get();
    }
    return nullptr;
}

void InvalidateAllWindows() {
    for (auto& entry : Windows) entry.second->invalid = true;
}

void ForgetAllWindows() {
    for (auto& entry : Windows) entry.second->backend->closeSurface(entry.second->handle);
    Windows.clear();
}

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = LookupWindow(window);
    if (w == nullptr) return 0;
    // The procedure may destroy its own window, so w must not be read after this call.
    return w->proc(window, message, wParam, lParam);
}

void PresentWindow(const Window& window) { window.backend->present(window.handle, window.client); }

void WaitForDisplay(const Window& window) { window.backend->waitForDisplay(window.handle); }

}  // namespace platform

using namespace platform;

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD, int x, int y, int width,
                            int height, HWND, HMENU, HINSTANCE, LPVOID) {
    const WindowClass* windowClass = FindWindowClass(className);
    if (windowClass == nullptr) return nullptr;

    auto window = std::make_unique<Window>();
    window->handle = reinterpret_cast<HWND>(NextWindowId++);
    window->proc = windowClass->proc;
    window->background = windowClass->background;
    window->outer.left = Placed(x);
    window->outer.top = Placed(y);
    window->outer.right = window->outer.left + width;
    window->outer.bottom = window->outer.top + height;
    window->client.Allocate(ClientExtent(width, 2 * FRAME_BORDER), ClientExtent(height, FRAME_CAPTION + FRAME_BORDER));
    window->backend = &ActiveBackend();

    // The game examines no result of window creation, so a missing display is
    // reported here, where the user learns how to run without one.
    std::string failure;
    // The surface has the size of the client area, without the frame.
    if (!window->backend->openSurface(window->handle, windowName != nullptr ? windowName : "",
                                      window->client.width, window->client.height, failure)) {
        std::fprintf(stderr,
                     "ppiyakkwang: cannot open a display (%s); set PPIYAKKWANG_BACKEND=headless to run "
                     "without a window\n",
                     failure.c_str());
        std::exit(1);
    }

    HWND handle = window->handle;
    // The move empties window, which is why the handle was copied out first.
    Windows[IdOf(handle)] = std::move(window);
    // Both parameters are 0, so a procedure finds no CREATESTRUCT behind lParam. Answering -1
    // cancels the creation, and the procedure then receives WM_DESTROY too.
    if (SendToWindow(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

BOOL WINAPI ShowWindow(HWND handle, int showCommand) {
    Window* window = LookupWindow(handle);
    if (window == nullptr) return FALSE;
    // The result is the earlier visibility, not success: FALSE also means the window was hidden
    // before.
    BOOL wasVisible = window->visible ? TRUE : FALSE;
    window->visible = showCommand != SW_HIDE;
    if (window->visible) window->invalid = true;
    window->backend->showSurface(handle, showCommand);
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND handle) {
    Window* window = LookupWindow(handle);
    if (window == nullptr) return FALSE;
    // Calls the procedure directly, past the message queue.
    if (window->visible && window->invalid) SendToWindow(handle, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL WINAPI DestroyWindow(HWND handle) {
    Window* window = LookupWindow(handle);
    // A WM_DESTROY handler that calls DestroyWindow again stops here instead of recursing.
    if (window == nullptr || window->destroying) return FALSE;
    window->destroying = true;
    SendToWindow(handle, WM_DESTROY, 0, 0);
    // The procedure may have done anything meanwhile; look the window up again.
    window = LookupWindow(handle);
    if (window != nullptr) {
        window->backend->closeSurface(handle);
        Windows.erase(IdOf(handle));
    }
    // Comes after WM_DESTROY, so messages queued for this window during that call are dropped as
    // well.
    ForgetQueuedMessages(handle);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, RECT* rect) {
    Window* window = LookupWindow(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = RECT{0, 0, window->client.width, window->client.height};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND handle, RECT* rect) {
    Window* window = LookupWindow(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = window->outer;
    return TRUE;
}

// Every window of ours has the one fixed frame, whatever its styles, and no menu bar.
BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) {
    if (rect == nullptr) return FALSE;
    // Adds what CreateWindowExA takes off: a client of {0, 0, 640, 480} becomes {-4, -23, 644,
    // 484}, which is 648 x 507, and removing 8 and 27 gives 640 x 480 again.
    rect->left -= FRAME_BORDER;
    rect->right += FRAME_BORDER;
    rect->top -= FRAME_CAPTION;
    rect->bottom += FRAME_BORDER;
    return TRUE;
}
