// The sdl backend: a real window per HWND whose SDL window surface (memory
// shared with the X server where it can be) shows the client picture scaled by
// a whole number (at scale 1 the picture lives in the surface itself), SDL
// events turned into the messages Windows would send
// (Alt+Enter and F11 kept back to switch fullscreen; pads as the keyboard's
// keys), the steady clock (which sleeps when polled in the millisecond of the
// reading before, backend/sdl/clock.h), and SDL message boxes. The game's thread makes SDL
// calls only while the hand-over thread is idle: AssertHandOverIdle says so
// in front of them.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "backend/backend.h"
#include "backend/sdl/clock.h"
#include "backend/sdl/handover.h"
#include "backend/sdl/keys.h"
#include "backend/sdl/pad.h"
#include "backend/sdl/view.h"
#include "backend/sdl/x11_loss.h"
#include "text_encoding.h"
#include "user/system_input.h"
#include "user/window_table.h"

namespace platform {
namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    int width = 0;  // the client's size, whatever the window's
    int height = 0;
    int scale = 1;  // the window's scale when not fullscreen
    bool fullscreen = false;
    bool switched = false;          // switched fullscreen at least once, last at switchedAt
    Uint32 switchedAt = 0;          // SDL_GetTicks, again at each new size the switch brings
    std::vector<uint32_t> staging;  // the view, for a surface in another format
    uint32_t* lent = nullptr;       // the surface's pixels while the client's picture lives in them
    std::vector<uint64_t> shown;    // the stamps of the client's rows the display has; empty: none
    SDL_Surface* drawn = nullptr;   // the surface last drawn whole
};

std::map<HWND, SdlWindow> Surfaces;
// Whether the driver's window surfaces are plain memory that SDL hands to the
// display itself (x11's shared memory, the invisible drivers' own): then the
// rows of a present are handed over on a thread of their own.
bool HandsOverAside = false;
// Keys whose press the backend kept: their repeats and release are kept too.
std::set<SDL_Scancode> KeptKeys;
// The exposures X sends this soon after the backend's own fullscreen switch,
// or after the new size it brings, are the switch's: the picture goes back up
// as it is, with no WM_PAINT (whose default handling would flash the class
// background). A loaded machine can take a second or more to deliver them.
constexpr Uint32 SWITCH_EXPOSURE_MS = 3000;

// SDL's drivers that put nothing on any screen.
bool ShowsNothing(const char* driver) {
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcmp(driver, invisible) == 0) return true;
    }
    return false;
}

// libwayland finds its display by an absolute WAYLAND_DISPLAY or in an
// absolute XDG_RUNTIME_DIR; asked with neither it fails after printing a
// complaint of its own, which the player has no use for.
bool WaylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (display != nullptr && display[0] == '/') || (runtime != nullptr && runtime[0] == '/');
}

bool StartVideo(std::string& failure) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    SDL_SetMainReady();
    // Ctrl+C in a terminal should end the game as it ends any program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool started = false;
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
        // A driver asked for by name, one that shows nothing included.
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!started) failure = SDL_GetError();
    } else {
        // SDL's own order, without the drivers that show nothing (the game
        // would play unseen) and without a Wayland that cannot be reached.
        failure = "no screen found";
        for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
            const char* driver = SDL_GetVideoDriver(i);
            if (ShowsNothing(driver) || (SDL_strcmp(driver, "wayland") == 0 && !WaylandReachable())) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!started) failure += std::string("; ") + driver + ": " + SDL_GetError();
        }
    }
    if (!started) return false;
    // Where the driver has a window surface of its own (X11's is memory shared
    // with the server), it is handed to the display as it is, not uploaded
    // into a texture and copied by a renderer; others keep SDL's choice.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = SDL_strcmp(driver, "x11") == 0;
    HandsOverAside = x11 || ShowsNothing(driver);
    if (HandsOverAside) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (x11) WatchForDisplayLoss();
    // Without pads the game plays on the keyboard: a failure here is no failure.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The hand-over thread ends with the last window; should the program end
    // with a window open, it ends before SDL does.
    std::atexit(SDL_Quit);
    std::atexit(StopHandOver);
    return true;
}

bool StartsFullscreen() {
    const char* value = std::getenv("PPIYAKKWANG_FULLSCREEN");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void Present(HWND window, const Picture& client);

// A surface of the client's own size, format and row length, as the X11 and
// dummy drivers make at scale 1, can hold the client's picture itself: a
// BitBlt into the window then writes what the display reads.
bool Lendable(const SDL_Surface* screen, const SdlWindow& surface) {
    return screen->w == surface.width && screen->h == surface.height && screen->pitch == screen->w * 4 &&
           screen->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(screen);
}

// The surface, which shows the client's picture, becomes its storage.
void Lend(HWND handle, SdlWindow& surface, SDL_Surface* screen) {
    AssertHandOverIdle();
    Window* window = LookupWindow(handle);
    if (window == nullptr) return;
    surface.lent = static_cast<uint32_t*>(screen->pixels);
    window->client.lent = surface.lent;
    surface.shown = window->client.stamps;
}

// The runs of the client's rows that changed since the display last had
// them, as rectangles of the client; every row when it has nothing yet.
std::vector<SDL_Rect> ChangedRows(const Picture& client, const std::vector<uint64_t>& shown) {
    std::vector<SDL_Rect> rows;
    for (const RowRun& run : client.RowsChangedSince(shown)) rows.push_back({0, run.top, client.width, run.count});
    return rows;
}

// The client's picture back in its own storage, before SDL drops the surface.
void TakeBack(HWND handle, SdlWindow& surface) {
    if (surface.lent == nullptr) return;
    AssertHandOverIdle();
    if (Window* window = LookupWindow(handle)) {
        std::copy_n(surface.lent, window->client.pixels.size(), window->client.pixels.data());
        window->client.lent = nullptr;
    }
    surface.lent = nullptr;
    surface.shown.clear();
}

// Desktop fullscreen keeps the display's mode; the picture is scaled to fit.
// With no window manager nobody moves or sizes the window for SDL's request,
// so the window is given the screen's place and size, or its own back, here.
void SetFullscreen(HWND handle, SdlWindow& surface, bool on) {
    AssertHandOverIdle();
    surface.fullscreen = on;
    surface.switched = true;
    surface.switchedAt = SDL_GetTicks();
    // The display the window is on, and leaves fullscreen on.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(surface.window));
    if (on) {
        SDL_Rect screen = {};
        SDL_GetDisplayBounds(display, &screen);
        SDL_SetWindowPosition(surface.window, screen.x, screen.y);
        SDL_SetWindowSize(surface.window, screen.w, screen.h);
        SDL_SetWindowFullscreen(surface.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(surface.window, 0);
        SDL_SetWindowSize(surface.window, surface.width * surface.scale, surface.height * surface.scale);
        SDL_SetWindowPosition(surface.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    surface.shown.clear();
    if (const Window* window = LookupWindow(handle)) Present(handle, window->client);
}

bool OpenSurface(HWND window, const char* title, int width, int height, std::string& failure) {
    WaitForHandOver();
    AssertHandOverIdle();
    if (!StartVideo(failure)) return false;
    SdlWindow surface;
    surface.width = width;
    surface.height = height;
    surface.window = SDL_CreateWindow(Cp949ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      width, height, SDL_WINDOW_HIDDEN);
    if (surface.window == nullptr) {
        failure = SDL_GetError();
        return false;
    }
    // The scale that suits the desktop of the display the window is on, and
    // the window in the middle of that display at its new size.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(surface.window));
    SDL_DisplayMode desktop = {};
    SDL_GetDesktopDisplayMode(display, &desktop);
    surface.scale = StartingScale(width, height, desktop.w, desktop.h);
    SDL_SetWindowSize(surface.window, width * surface.scale, height * surface.scale);
    SDL_SetWindowPosition(surface.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    // Without a surface every present would fail unseen: better to say so now.
    if (SDL_GetWindowSurface(surface.window) == nullptr) {
        failure = std::string("no window surface: ") + SDL_GetError();
        SDL_DestroyWindow(surface.window);
        return false;
    }
    // Characters come from TranslateMessage, not from SDL's text input.
    SDL_StopTextInput();
    SdlWindow& kept = Surfaces[window] = surface;
    if (StartsFullscreen()) SetFullscreen(window, kept, true);
    return true;
}

void CloseSurface(HWND window) {
    WaitForHandOver();
    auto it = Surfaces.find(window);
    if (it == Surfaces.end()) return;
    TakeBack(window, it->second);
    AssertHandOverIdle();
    SDL_DestroyWindow(it->second.window);
    Surfaces.erase(it);
    if (Surfaces.empty()) StopHandOver();
}

void ShowSurface(HWND window, int showCommand) {
    WaitForHandOver();
    auto it = Surfaces.find(window);
    if (it == Surfaces.end()) return;
    SDL_Window* w = it->second.window;
    AssertHandOverIdle();
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(w);
    } else if (showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED) {
        SDL_ShowWindow(w);
        SDL_MinimizeWindow(w);
    } else {
        SDL_ShowWindow(w);
    }
}

// The client picture, scaled to fit, straight into the window's surface,
// which SDL then hands to the display. A lent surface already holds the
// picture: presenting it is only the hand-over of the rows that changed, on
// the hand-over thread unless the whole picture goes (the first time, after
// an exposure or a resize), which is handed over here to learn at once
// whether SDL still takes the surface.
void Present(HWND window, const Picture& client) {
    auto it = Surfaces.find(window);
    if (it == Surfaces.end() || client.width != it->second.width || client.height != it->second.height) return;
    SdlWindow& surface = it->second;
    if (HandOverRefused()) surface.shown.clear();
    AssertHandOverIdle();
    if (surface.lent != nullptr) {
        const bool whole = surface.shown.empty();
        std::vector<SDL_Rect> changed = ChangedRows(client, surface.shown);
        if (changed.empty()) return;
        if (HandsOverAside && !whole) {
            HandOver(surface.window, std::move(changed));
            surface.shown = client.stamps;
            return;
        }
        if (SDL_UpdateWindowSurfaceRects(surface.window, changed.data(), int(changed.size())) == 0) {
            surface.shown = client.stamps;
            return;
        }
        // SDL refuses a surface that a resize has made stale, and frees it at
        // the next SDL_GetWindowSurface: the picture leaves it first.
        TakeBack(window, surface);
    }
    SDL_Surface* screen = SDL_GetWindowSurface(surface.window);
    if (screen == nullptr) return;
    const View view = FittingView(client.width, client.height, screen->w, screen->h);
    if (screen == surface.drawn && !surface.shown.empty() && screen->format->format == SDL_PIXELFORMAT_RGB888 &&
        !SDL_MUSTLOCK(screen)) {
        // The surface holds the last picture: only the blocks of the rows
        // that changed are drawn again and handed over.
        std::vector<SDL_Rect> changed = ChangedRows(client, surface.shown);
        if (changed.empty()) return;
        for (SDL_Rect& run : changed) {
            run = DrawViewRows(client.Data(), client.width, client.height, view,
                               static_cast<uint8_t*>(screen->pixels), screen->w, screen->h, screen->pitch, run.y,
                               run.y + run.h);
        }
        changed.erase(std::remove_if(changed.begin(), changed.end(), [](const SDL_Rect& r) { return r.w == 0; }),
                      changed.end());
        surface.shown = client.stamps;
        if (changed.empty()) return;
        if (HandsOverAside) {
            HandOver(surface.window, std::move(changed));
        } else {
            SDL_UpdateWindowSurfaceRects(surface.window, changed.data(), int(changed.size()));
        }
        return;
    }
    if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
    if (screen->format->format == SDL_PIXELFORMAT_RGB888) {
        DrawView(client.Data(), client.width, client.height, view, static_cast<uint8_t*>(screen->pixels),
                 screen->w, screen->h, screen->pitch);
    } else {
        const int pitch = screen->w * int(sizeof(uint32_t));
        surface.staging.resize(size_t(screen->w) * size_t(screen->h));
        DrawView(client.Data(), client.width, client.height, view,
                 reinterpret_cast<uint8_t*>(surface.staging.data()), screen->w, screen->h, pitch);
        SDL_ConvertPixels(screen->w, screen->h, SDL_PIXELFORMAT_RGB888, surface.staging.data(), pitch,
                          screen->format->format, screen->pixels, screen->pitch);
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    if (SDL_UpdateWindowSurface(surface.window) != 0) return;
    surface.drawn = screen;
    surface.shown = client.stamps;
    if (Lendable(screen, surface)) Lend(window, surface, screen);
}

void PresentClient(HWND window, const Picture& client) {
    NoteClockPresent();
    Present(window, client);
}

void WaitForDisplay(HWND) { WaitForHandOver(); }

HWND WindowOf(Uint32 windowId) {
    AssertHandOverIdle();
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    for (const auto& entry : Surfaces) {
        if (entry.second.window == w) return entry.first;
    }
    return nullptr;
}

// A window position as the client pixel under it.
void DeliverMouseAt(Uint32 windowId, int x, int y) {
    auto it = Surfaces.find(WindowOf(windowId));
    if (it != Surfaces.end()) {
        const SdlWindow& surface = it->second;
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(surface.window, &width, &height);
        const View view = FittingView(surface.width, surface.height, width, height);
        ClientPointOf(view, surface.width, surface.height, x, y, x, y);
    }
    DeliverMouseMove(x, y);
}

// F11, and Enter with Alt held, switch fullscreen and reach no window.
bool SwitchesFullscreen(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

// Whether SDL lets go of the keys because the window lost the focus: it
// queues the releases, then the focus loss, in one go.
bool FocusLossPending() {
    AssertHandOverIdle();
    SDL_Event pending[64];
    const int count = SDL_PeepEvents(pending, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (pending[i].window.event == SDL_WINDOWEVENT_FOCUS_LOST) return true;
    }
    return false;
}

void HandleKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode scancode = key.keysym.scancode;
    if (KeptKeys.count(scancode) != 0) {
        if (!down) KeptKeys.erase(scancode);
        NoteKeyKeptByBackend();
        return;
    }
    if (down && key.repeat == 0 && SwitchesFullscreen(key.keysym)) {
        KeptKeys.insert(scancode);
        NoteKeyKeptByBackend();
        // The window that keys go to is the one switched.
        Window* window = InputWindow();
        auto it = window == nullptr ? Surfaces.end() : Surfaces.find(window->handle);
        if (it != Surfaces.end()) SetFullscreen(it->first, it->second, !it->second.fullscreen);
        return;
    }
    if (!down && FocusLossPending()) {
        DeliverKeyReleasedByFocusLoss(VirtualKeyOf(key.keysym));
        return;
    }
    DeliverKey(VirtualKeyOf(key.keysym), down, key.repeat != 0);
}

int ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    HWND window = WindowOf(event.windowID);
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: {
        // The display may have lost the picture: the next present sends all of it.
        Window* w = LookupWindow(window);
        auto it = Surfaces.find(window);
        if (w == nullptr || it == Surfaces.end()) break;
        it->second.shown.clear();
        if (it->second.switched && SDL_GetTicks() - it->second.switchedAt < SWITCH_EXPOSURE_MS) {
            Present(window, w->client);
        } else {
            w->invalid = true;
        }
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A new size is a new surface: the last picture goes on it at once.
        Window* w = LookupWindow(window);
        auto it = Surfaces.find(window);
        if (it != Surfaces.end()) {
            SdlWindow& surface = it->second;
            surface.shown.clear();
            const Uint32 now = SDL_GetTicks();
            if (surface.switched && now - surface.switchedAt < SWITCH_EXPOSURE_MS) surface.switchedAt = now;
        }
        if (w != nullptr) Present(window, w->client);
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        if (window != nullptr) DeliverCloseButton();
        break;
    default:
        // Minimizing and restoring need nothing: the game goes on drawing.
        break;
    }
}

void HandleEvent(const SDL_Event& event) {
    if (HandlePadEvent(event)) return;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        DeliverMouseAt(event.motion.windowID, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        DeliverMouseAt(event.button.windowID, event.button.x, event.button.y);
        DeliverMouseButton(ButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    default:
        // SDL_QUIT follows the last window's close event, which is what we act on.
        break;
    }
}

void PollEvents() {
    NoteClockPump();
    WaitForHandOver();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Event event;
    for (;;) {
        AssertHandOverIdle();
        if (SDL_PollEvent(&event) == 0) return;
        HandleEvent(event);
    }
}

bool WaitEvents() {
    WaitForHandOver();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_Event event;
    AssertHandOverIdle();
    if (SDL_WaitEvent(&event) == 0) return false;
    HandleEvent(event);
    PollEvents();
    return true;
}

void ShowMessageBox(const char* text, const char* caption, unsigned) {
    WaitForHandOver();
    AssertHandOverIdle();
    SDL_Window* owner = Surfaces.empty() ? nullptr : Surfaces.rbegin()->second.window;
    const std::string utf8Caption = Cp949ToUtf8(caption);
    const std::string utf8Text = Cp949ToUtf8(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, utf8Caption.c_str(), utf8Text.c_str(), owner) != 0) {
        // No way to show it: the player still learns what went wrong.
        std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    }
}

}  // namespace

const BackendHooks SdlBackend = {OpenSurface, CloseSurface,  ShowSurface,   PresentClient, WaitForDisplay,
                                 PollEvents,  WaitEvents,    ReadIdleClock, ShowMessageBox};

}  // namespace platform
