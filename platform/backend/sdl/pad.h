// Gamepads through SDL's game-controller API, for the sdl backend's event
// loop (backend/sdl/sdl.cpp): the d-pad and the left stick are the arrow keys, the
// face buttons the space bar, and they reach the window as the keyboard's
// keys do (user/system_input.h), each pad a hand of its own.
#ifndef PPIYAK_PLATFORM_SDL_PAD_H
#define PPIYAK_PLATFORM_SDL_PAD_H

#include <SDL.h>

namespace platform {

// Takes SDL's game-controller events: a pad plugged in is opened, one pulled
// out lets go of what it held. False for any other event.
bool HandlePadEvent(const SDL_Event& event);

}  // namespace platform

#endif
