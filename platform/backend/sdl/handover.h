// The sdl backend's hand-over of window surfaces to the display on a thread
// of its own. SDL's update of an X11 window surface waits until the X server
// has copied the rows out of the shared memory; on this thread the game goes
// on with its next frame meanwhile. While a hand-over runs, SDL and the
// surface's pixels are the thread's: backend/sdl/sdl.cpp waits for it before any
// other SDL call and before the surface's pixels are drawn into again.
#ifndef PPIYAK_PLATFORM_SDL_HANDOVER_H
#define PPIYAK_PLATFORM_SDL_HANDOVER_H

#include <SDL.h>

#include <vector>

namespace platform {

// Starts SDL_UpdateWindowSurfaceRects(window, rows) on the thread, once the
// hand-over before it has finished.
void HandOver(SDL_Window* window, std::vector<SDL_Rect> rows);

// Waits until the last hand-over has finished.
void WaitForHandOver();

// Waits as WaitForHandOver; true when SDL refused a hand-over since the last
// call (a resize made the surface stale).
bool HandOverRefused();

// In debug builds, stops the program unless the hand-over is idle and the
// caller is not the thread itself: backend/sdl/sdl.cpp says so in front of its SDL
// calls and its writes into a lent surface.
void AssertHandOverIdle();

// Finishes and ends the thread (it starts again with the next HandOver). The
// sdl backend calls it when its last window closes, and at exit; on the
// thread itself (an exit from inside SDL) it only lets the thread go.
void StopHandOver();

}  // namespace platform

#endif
