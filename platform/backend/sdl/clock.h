// The sdl backend's millisecond clock, its readClock hook (backend/sdl/sdl.cpp),
// and the log of present times that the pacing benchmark reads.
#ifndef PPIYAK_PLATFORM_SDL_CLOCK_H
#define PPIYAK_PLATFORM_SDL_CLOCK_H

#include <cstdint>

namespace platform {

// Milliseconds of the steady clock. A poll (a reading asked for at once
// after the one before) in the same millisecond sleeps until a later
// millisecond begins, so a loop that polls for a deadline, as the game's
// pacing does, leaves the processor idle. The sleep is to the next
// millisecond, or, when the loop has been seen to wait for a steady period,
// to two milliseconds before the end of that period.
uint32_t ReadIdleClock();

// With PPIYAKKWANG_FRAME_LOG naming a file, each call writes one line to it:
// the steady clock in microseconds. The sdl backend calls it for every
// present; without the variable it does nothing.
void LogPresentTime();

}  // namespace platform

#endif
