// Letters and digits by the key's meaning on the current layout, as Windows
// gives them; the keypad by its place and the NumLock state; the rest by name.
#include "backend/sdl/keys.h"

#include <windows.h>

namespace platform {
namespace {

struct NamedKey {
    SDL_Keycode sdl;
    int vk;
};

const NamedKey NAMED[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},   {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},  {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},       {SDLK_RALT, VK_MENU},     {SDLK_PAUSE, VK_PAUSE},     {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},   {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},         {SDLK_HOME, VK_HOME},     {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},     {SDLK_INSERT, VK_INSERT},   {SDLK_DELETE, VK_DELETE},
    {SDLK_F1, VK_F1},           {SDLK_F2, VK_F2},         {SDLK_F3, VK_F3},           {SDLK_F4, VK_F4},
    {SDLK_F5, VK_F5},           {SDLK_F6, VK_F6},         {SDLK_F7, VK_F7},           {SDLK_F8, VK_F8},
    {SDLK_F9, VK_F9},           {SDLK_F10, VK_F10},       {SDLK_F11, VK_F11},         {SDLK_F12, VK_F12},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},    {SDLK_KP_DIVIDE, VK_DIVIDE},
};

// The keypad's digits and point: with NumLock on they type, with it off they
// are the cursor keys printed under the digits, as Windows has them.
struct KeypadKey {
    SDL_Scancode scancode;
    int withNumLock;
    int withoutNumLock;
};

const KeypadKey KEYPAD[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN},   {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT},   {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP},     {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

}  // namespace

int VirtualKeyOf(const SDL_Keysym& key) {
    for (const KeypadKey& entry : KEYPAD) {
        if (entry.scancode == key.scancode) return (key.mod & KMOD_NUM) != 0 ? entry.withNumLock : entry.withoutNumLock;
    }
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
    for (const NamedKey& entry : NAMED) {
        if (entry.sdl == key.sym) return entry.vk;
    }
    return 0;
}

}  // namespace platform
