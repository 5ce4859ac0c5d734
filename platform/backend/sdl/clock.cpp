#include "backend/sdl/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

int64_t Milliseconds(Clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

// A wake-up per millisecond costs a few percent of a core on a virtual
// machine, so the clock learns how long a waiting loop waits. A wait is a
// run of readings each asked for at once after the one before (a loop
// polling); its last reading, the one after which the caller went on to other
// work, is the wait's end. The ends of the last few waits give the loop's
// period: the shortest gap between them, so a frame that overran its period
// (and so did not wait) teaches nothing.
constexpr auto AT_ONCE = std::chrono::microseconds(50);
constexpr int64_t EARLY_MS = 2;         // woken this much before the period's end
constexpr int64_t LONGEST_PERIOD_MS = 1000;
constexpr int WAITS_KEPT = 4;

struct IdleClockState {
    int64_t lastMs = -1;
    Clock::time_point returnedAt;
    bool waiting = false;  // the last reading was a poll in a wait
    int64_t waitEnds[WAITS_KEPT] = {};
    int waitsSeen = 0;
};
IdleClockState Idle;  // only the game's thread reads the clock

void NoteWaitEnd(int64_t ms) {
    Idle.waitEnds[Idle.waitsSeen % WAITS_KEPT] = ms;
    ++Idle.waitsSeen;
}

// The millisecond before which the present wait will not end, as far as
// the last waits tell; -1 when they tell nothing.
int64_t ExpectedWaitEnd() {
    if (Idle.waitsSeen < WAITS_KEPT) return -1;
    const int64_t last = Idle.waitEnds[(Idle.waitsSeen - 1) % WAITS_KEPT];
    int64_t period = LONGEST_PERIOD_MS;
    for (int i = 1; i < WAITS_KEPT; ++i) {
        const int64_t later = Idle.waitEnds[(Idle.waitsSeen - i) % WAITS_KEPT];
        const int64_t earlier = Idle.waitEnds[(Idle.waitsSeen - i - 1) % WAITS_KEPT];
        period = std::min(period, later - earlier);
    }
    return period > EARLY_MS ? last + period : -1;
}

}  // namespace

uint32_t ReadIdleClock() {
    const Clock::time_point called = Clock::now();
    const bool polling = called - Idle.returnedAt <= AT_ONCE;
    if (Idle.waiting && !polling) {
        NoteWaitEnd(Idle.lastMs);
        Idle.waiting = false;
    }
    int64_t now = Milliseconds(called);
    // A reading after other work may repeat the last one: only a loop that
    // polls would spin on it. A frame's own reading (the HUD's game time)
    // returns at once, so the frame is not held back to the next millisecond.
    if (polling && now == Idle.lastMs) {
        Idle.waiting = true;
        const int64_t wakeAt = std::max(now + 1, ExpectedWaitEnd() - EARLY_MS);
        std::this_thread::sleep_until(Clock::time_point(std::chrono::milliseconds(wakeAt)));
        now = Milliseconds(Clock::now());
    }
    Idle.lastMs = now;
    Idle.returnedAt = Clock::now();
    return uint32_t(now);
}

void LogPresentTime() {
    static FILE* log = [] {
        const char* path = std::getenv("PPIYAKKWANG_FRAME_LOG");
        return path != nullptr && *path != '\0' ? std::fopen(path, "w") : nullptr;
    }();
    if (log == nullptr) return;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
    std::fprintf(log, "%lld\n", static_cast<long long>(now.count()));
    std::fflush(log);
}

}  // namespace platform
