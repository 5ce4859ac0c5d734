// Our declaration of the multimedia timer the game paces its frames with.
// The clock comes from the active backend (platform/backend/).
#ifndef PPIYAK_PLATFORM_MMSYSTEM_H
#define PPIYAK_PLATFORM_MMSYSTEM_H

#include <windows.h>

// Milliseconds of a monotonic clock as an unsigned 32-bit count that wraps.
DWORD WINAPI timeGetTime(void);

#endif
