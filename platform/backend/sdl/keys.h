// SDL's keys as Windows virtual-key codes, for the sdl backend's key events
// (backend/sdl/sdl.cpp). The keypad follows NumLock as on Windows.
#ifndef PPIYAK_PLATFORM_SDL_KEYS_H
#define PPIYAK_PLATFORM_SDL_KEYS_H

#include <SDL.h>

namespace platform {

// 0 for a key Windows has no code for here.
int VirtualKeyOf(const SDL_Keysym& key);

}  // namespace platform

#endif
