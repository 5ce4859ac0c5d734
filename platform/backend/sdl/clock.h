// The sdl backend's millisecond clock, its readClock hook (backend/sdl/sdl.cpp),
// paced by backend/frame_pace.h from the presents and pumps sdl.cpp tells it
// of, and the log of present times that the pacing benchmark reads.
#ifndef PPIYAK_PLATFORM_SDL_CLOCK_H
#define PPIYAK_PLATFORM_SDL_CLOCK_H

#include <cstdint>

namespace platform {

// Milliseconds of the steady clock. A poll (a reading asked for at once
// after the one before) in the same millisecond sleeps until a later
// millisecond begins, so a loop that polls for a deadline, as the game's
// pacing does, leaves the processor idle: once the game's frames have shown
// their period, to the frame's due millisecond, less what the last sleeps
// overslept.
uint32_t ReadIdleClock();

// The game pumps its messages: the first pump after a present ends a frame.
void NoteClockPump();

// A picture goes out. With PPIYAKKWANG_FRAME_LOG naming a file, each call
// also writes one line to it: the steady clock in microseconds.
void NoteClockPresent();

}  // namespace platform

#endif
