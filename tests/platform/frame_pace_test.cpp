// The clocks' pace (platform/backend/frame_pace.h) against a time of the
// test's own: the game's loop (pump, work, present, then polls until its
// period has passed since its last wait ended) runs on a clock whose sleeps
// wake late by a table of amounts, through stalls and overrun frames. Every
// frame keeps the program's period within a millisecond, the frame after a
// stall is back on it, and the waits sleep rather than poll. Each case runs
// with sleeps of any length (the sdl clock's) and of whole milliseconds (the
// page's timers).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/frame_pace.h"

namespace {

using platform::FramePace;
using platform::PaceTime;

constexpr double READ_COST_MS = 0.001;  // a reading of the clock
constexpr double POLL_COST_MS = 0.004;  // a sleep of 0: others ran meanwhile
constexpr double WORK_MS = 2;           // a frame's own work
constexpr uint32_t GAME_PERIOD_MS = 50;
constexpr int FRAMES = 200;
constexpr int WARM_UP_FRAMES = 5;        // the pace learns the period and the lateness
constexpr double LONGEST_AWAKE_MS = 1.5; // of a frame's wait, out of its sleeps

// Time that moves only as it is read or slept through; each sleep wakes
// late by what the case says for the frame it is in.
class TestTime final : public PaceTime {
public:
    double now = 100000.25;
    double sleptMs = 0;
    std::function<double()> lateness;

    double NowMs() override {
        now += READ_COST_MS;
        return now;
    }
    void Sleep(double ms) override {
        EXPECT_GE(ms, 0);
        const double asleep = ms > 0 ? ms + lateness() : POLL_COST_MS;
        now += asleep;
        if (ms > 0) sleptMs += asleep;
    }
};

struct Case {
    std::string name;
    std::function<double(int frame)> lateMs;       // how late a sleep in the frame wakes
    std::function<double(int frame)> workMs;       // the frame's work
    std::function<uint32_t(int frame)> periodMs;   // the program's period for the frame
    int stall;                // the frame a stall lengthens, or -1
    std::set<int> offPeriod;  // frames that cannot keep the period (the first late sleep, a new period)
    std::set<int> awake;      // frames that may poll longer (the pace unlearns a lateness or a period)
};

constexpr int NO_STALL = -1;

// `before` for the first `frames` frames, `after` from there on.
std::function<double(int)> After(int frames, double before, double after) {
    return [=](int frame) { return frame < frames ? before : after; };
}
std::function<double(int)> At(int at, double ms, double otherwise) {
    return [=](int frame) { return frame == at ? ms : otherwise; };
}
std::function<double(int)> Always(double ms) {
    return [=](int) { return ms; };
}
std::function<uint32_t(int)> Period(uint32_t ms) {
    return [=](int) { return ms; };
}
std::set<int> Frames(int first, int last) {
    std::set<int> frames;
    for (int frame = first; frame <= last; ++frame) frames.insert(frame);
    return frames;
}

struct Frame {
    double endMs;    // when the wait that ended the frame returned, by the test's time
    double awakeMs;  // of the wait, the time not spent asleep
};

// The game's loop over the pace: each frame pumps, works, reads the clock
// once (the HUD), presents, and waits until its period has passed since the
// reading that ended its last wait. The first frames, while the pace learns
// the period and the lateness, are not held to it.
std::vector<Frame> Play(const Case& c, double sleepStepMs) {
    TestTime time;
    int frame = 0;
    time.lateness = [&] { return c.lateMs(frame); };
    FramePace pace(time, sleepStepMs);
    std::vector<Frame> frames;
    uint32_t lastFrameTime = uint32_t(pace.Read(false));
    for (frame = 0; frame < FRAMES; ++frame) {
        // The pump ends the frame at the reading that ended its wait (the
        // page records it as the frame's start); before the first, none.
        EXPECT_EQ(pace.NotePump(), frame == 0 ? -1.0 : double(lastFrameTime)) << "frame " << frame;
        time.now += c.workMs(frame);
        pace.Read(false);
        pace.NotePresent();
        const double waitStart = time.now;
        const double sleptBefore = time.sleptMs;
        uint32_t now = uint32_t(pace.Read(false));
        while (now - lastFrameTime < c.periodMs(frame)) now = uint32_t(pace.Read(true));
        lastFrameTime = now;
        frames.push_back({time.now, time.now - waitStart - (time.sleptMs - sleptBefore)});
    }
    return frames;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"sleeps on time", Always(0), Always(WORK_MS), Period(GAME_PERIOD_MS), NO_STALL, {}, {}},
        {"every sleep 1 ms late", Always(1), Always(WORK_MS), Period(GAME_PERIOD_MS), NO_STALL, {}, {}},
        {"every sleep 3 ms late", Always(3), Always(WORK_MS), Period(GAME_PERIOD_MS), NO_STALL, {}, {}},
        {"every sleep 5 ms late", Always(5), Always(WORK_MS), Period(GAME_PERIOD_MS), NO_STALL, {}, {}},
        {"every sleep 8 ms late", Always(8), Always(WORK_MS), Period(GAME_PERIOD_MS), NO_STALL, {}, {}},
        {"8 ms late for 60 frames, then on time", After(60, 8, 0), Always(WORK_MS), Period(GAME_PERIOD_MS), NO_STALL,
         {}, Frames(60, 63)},
        {"on time, then 5 ms late from frame 60", After(60, 0, 5), Always(WORK_MS), Period(GAME_PERIOD_MS), NO_STALL,
         {60}, {}},
        {"a sleep 120 ms late", At(60, 120, 0), Always(WORK_MS), Period(GAME_PERIOD_MS), 60, {}, {}},
        {"a sleep 3 s late among sleeps 5 ms late", At(60, 3000, 5), Always(WORK_MS), Period(GAME_PERIOD_MS), 60, {},
         {}},
        {"a frame's work of 120 ms", Always(0), At(60, 120, WORK_MS), Period(GAME_PERIOD_MS), 60, {}, {}},
        {"a frame's work of 3 s among sleeps 5 ms late", Always(5), At(60, 3000, WORK_MS), Period(GAME_PERIOD_MS), 60,
         {}, {}},
        // The pace checks its period every few frames: until then, the old one.
        {"the program's period shortens to 30 ms", Always(3), Always(WORK_MS),
         [](int frame) { return frame < 60 ? GAME_PERIOD_MS : 30u; }, NO_STALL, Frames(60, 69), Frames(60, 72)},
        {"the program's period lengthens to 70 ms", Always(3), Always(WORK_MS),
         [](int frame) { return frame < 60 ? GAME_PERIOD_MS : 70u; }, NO_STALL, {}, {60, 61, 62}},
    };
    return cases;
}

TEST(FramePaceTest, EveryFrameKeepsItsPeriodAndItsWaitSleeps) {
    for (double step : {0.0, 1.0}) {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.name + (step > 0 ? ", whole-millisecond sleeps" : ", sleeps of any length"));
            const std::vector<Frame> frames = Play(c, step);
            for (int frame = WARM_UP_FRAMES; frame < FRAMES; ++frame) {
                const double period = frames[frame].endMs - frames[frame - 1].endMs;
                if (frame == c.stall) {
                    // Long, as the stall makes it; the game does not catch up after.
                    EXPECT_GT(period, 110.0) << "frame " << frame;
                    continue;
                }
                if (c.offPeriod.count(frame) != 0) continue;
                EXPECT_NEAR(period, c.periodMs(frame), 1.0) << "frame " << frame;
                if (c.awake.count(frame) == 0) {
                    EXPECT_LE(frames[frame].awakeMs, LONGEST_AWAKE_MS) << "frame " << frame;
                }
            }
        }
    }
}

}  // namespace
