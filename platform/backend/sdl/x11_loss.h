// The end of the game when the X server goes away (a lost ssh -X, logging
// out, the server stopping): one line on standard error and exit status 1.
// backend/sdl/sdl.cpp calls WatchForDisplayLoss once SDL's x11 driver runs.
#ifndef PPIYAK_PLATFORM_SDL_X11_LOSS_H
#define PPIYAK_PLATFORM_SDL_X11_LOSS_H

namespace platform {

void WatchForDisplayLoss();

}  // namespace platform

#endif
