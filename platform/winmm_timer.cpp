// The multimedia timer: the millisecond clock of the active backend, and the
// timer resolution a program asks for. Our clock counts whole milliseconds
// whatever was asked, so a period only has to be one the timer can do.
#include <mmsystem.h>

#include "backend/backend.h"

namespace {

// The finest and the coarsest period the timer answers for, in milliseconds.
constexpr UINT PERIOD_MIN = 1;
constexpr UINT PERIOD_MAX = 1000000;

MMRESULT CheckPeriod(UINT period) {
    return period >= PERIOD_MIN && period <= PERIOD_MAX ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

}  // namespace

DWORD WINAPI timeGetTime(void) { return platform::ActiveBackend().readClock(); }

MMRESULT WINAPI timeBeginPeriod(UINT period) { return CheckPeriod(period); }

// An end with no matching begin is not an error the timer reports: only a
// period out of range is.
MMRESULT WINAPI timeEndPeriod(UINT period) { return CheckPeriod(period); }
