#include "backend/sdl/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "backend/frame_pace.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A reading asked for within this of the last one's return is a poll: the
// caller did nothing between them but look at the time.
constexpr auto AT_ONCE = std::chrono::microseconds(50);

class SteadyTime final : public PaceTime {
public:
    double NowMs() override { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }
    void Sleep(double ms) override {
        if (ms > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
        } else {
            std::this_thread::yield();
        }
    }
};

// Only the game's thread reads the clock.
SteadyTime Steady;
FramePace Pace(Steady, 0);
Clock::time_point ReturnedAt;

}  // namespace

uint32_t ReadIdleClock() {
    const bool poll = Clock::now() - ReturnedAt <= AT_ONCE;
    const double now = Pace.Read(poll);
    ReturnedAt = Clock::now();
    return uint32_t(int64_t(std::floor(now)));
}

void NoteClockPump() { Pace.NotePump(); }

void NoteClockPresent() {
    Pace.NotePresent();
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
