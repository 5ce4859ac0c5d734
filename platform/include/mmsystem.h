// Our declarations of the multimedia timer the game paces its frames with
// (platform/winmm_timer.cpp). The clock comes from the active backend.
#ifndef PPIYAK_PLATFORM_MMSYSTEM_H
#define PPIYAK_PLATFORM_MMSYSTEM_H

#include <windows.h>

typedef UINT MMRESULT;

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

// Milliseconds of a monotonic clock as an unsigned 32-bit count that wraps.
DWORD WINAPI timeGetTime(void);

// Ask for, and give back, a timer resolution of `period` milliseconds. Each
// begin is matched by an end with the same period; a period the timer cannot
// do gives TIMERR_NOCANDO.
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);

#endif
