// The sdl backend: a real window per HWND (SDL2 window, renderer and a
// streaming texture holding the client picture), SDL events turned into the
// messages Windows would send, the steady clock, and SDL message boxes.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "backend/backend.h"
#include "text_encoding.h"
#include "user/system_input.h"
#include "user/window_table.h"

namespace platform {
namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

std::map<HWND, SdlWindow> Surfaces;

// SDL's drivers that put nothing on any screen.
bool ShowsNothing(const char* driver) {
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcmp(driver, invisible) == 0) return true;
    }
    return false;
}

bool StartVideo(std::string& failure) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    SDL_SetMainReady();
    // Ctrl+C in a terminal should end the game as it ends any program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to a driver that shows nothing; the
    // game would then play unseen. Only a driver asked for by name may do that.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && ShowsNothing(driver)) {
        failure = std::string("no screen found, only SDL's ") + driver + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    std::atexit(SDL_Quit);
    return true;
}

void DestroySurface(SdlWindow& surface) {
    if (surface.texture != nullptr) SDL_DestroyTexture(surface.texture);
    if (surface.renderer != nullptr) SDL_DestroyRenderer(surface.renderer);
    if (surface.window != nullptr) SDL_DestroyWindow(surface.window);
}

bool OpenSurface(HWND window, const char* title, int width, int height, std::string& failure) {
    if (!StartVideo(failure)) return false;
    SdlWindow surface;
    surface.width = width;
    surface.height = height;
    surface.window = SDL_CreateWindow(Cp949ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                      height, SDL_WINDOW_HIDDEN);
    if (surface.window != nullptr) surface.renderer = SDL_CreateRenderer(surface.window, -1, 0);
    if (surface.renderer != nullptr) {
        surface.texture =
            SDL_CreateTexture(surface.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    if (surface.texture == nullptr) {
        failure = SDL_GetError();
        DestroySurface(surface);
        return false;
    }
    // Characters come from TranslateMessage, not from SDL's text input.
    SDL_StopTextInput();
    Surfaces[window] = surface;
    return true;
}

void CloseSurface(HWND window) {
    auto it = Surfaces.find(window);
    if (it == Surfaces.end()) return;
    DestroySurface(it->second);
    Surfaces.erase(it);
}

void ShowSurface(HWND window, int showCommand) {
    auto it = Surfaces.find(window);
    if (it == Surfaces.end()) return;
    SDL_Window* w = it->second.window;
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(w);
    } else if (showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED) {
        SDL_ShowWindow(w);
        SDL_MinimizeWindow(w);
    } else {
        SDL_ShowWindow(w);
    }
}

void Present(HWND window, const Picture& client) {
    auto it = Surfaces.find(window);
    if (it == Surfaces.end() || client.width != it->second.width || client.height != it->second.height) return;
    SdlWindow& surface = it->second;
    SDL_UpdateTexture(surface.texture, nullptr, client.pixels.data(), client.width * int(sizeof(uint32_t)));
    SDL_RenderClear(surface.renderer);
    SDL_RenderCopy(surface.renderer, surface.texture, nullptr, nullptr);
    SDL_RenderPresent(surface.renderer);
}

HWND WindowOf(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    for (const auto& entry : Surfaces) {
        if (entry.second.window == w) return entry.first;
    }
    return nullptr;
}

// Windows virtual-key codes: letters and digits by the key's meaning on the
// current layout, as Windows gives them; the rest by name.
int VirtualKeyOf(const SDL_Keysym& key) {
    static const struct {
        SDL_Keycode sdl;
        int vk;
    } NAMED[] = {
        {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},       {SDLK_PAUSE, VK_PAUSE},     {SDLK_CAPSLOCK, VK_CAPITAL},
        {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},     {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},         {SDLK_HOME, VK_HOME},
        {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},
        {SDLK_DOWN, VK_DOWN},       {SDLK_INSERT, VK_INSERT},   {SDLK_DELETE, VK_DELETE},
        {SDLK_F1, VK_F1},           {SDLK_F2, VK_F2},           {SDLK_F3, VK_F3},
        {SDLK_F4, VK_F4},           {SDLK_F5, VK_F5},           {SDLK_F6, VK_F6},
        {SDLK_F7, VK_F7},           {SDLK_F8, VK_F8},           {SDLK_F9, VK_F9},
        {SDLK_F10, VK_F10},         {SDLK_F11, VK_F11},         {SDLK_F12, VK_F12},
    };
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
    for (const auto& entry : NAMED) {
        if (entry.sdl == key.sym) return entry.vk;
    }
    return 0;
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
        Window* w = LookupWindow(window);
        if (w != nullptr) w->invalid = true;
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
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        DeliverKey(VirtualKeyOf(event.key.keysym), event.type == SDL_KEYDOWN, event.key.repeat != 0);
        break;
    case SDL_MOUSEMOTION:
        DeliverMouseMove(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        DeliverMouseMove(event.button.x, event.button.y);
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
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

bool WaitEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) return false;
    HandleEvent(event);
    PollEvents();
    return true;
}

uint32_t ReadClock() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void ShowMessageBox(const char* text, const char* caption, unsigned) {
    SDL_Window* owner = Surfaces.empty() ? nullptr : Surfaces.rbegin()->second.window;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Cp949ToUtf8(caption).c_str(), Cp949ToUtf8(text).c_str(), owner) !=
        0) {
        // No way to show it: the user still learns what went wrong.
        std::fprintf(stderr, "%s: %s\n", caption, text);
    }
}

}  // namespace

const BackendHooks SdlBackend = {OpenSurface, CloseSurface, ShowSurface, Present,
                                 PollEvents,  WaitEvents,   ReadClock,   ShowMessageBox};

}  // namespace platform
