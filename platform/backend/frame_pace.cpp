#include "backend/frame_pace.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A sleep aims at the middle of the millisecond it waits for, where any
// reading is the same to the program, so that a sleep rounded to whole
// milliseconds still wakes inside it. Every CHECK_EVERY-th frame the wait
// first sleeps into the millisecond before the due one: the program turns it
// down and takes the due one after a second sleep, which tells that the
// period still holds.
constexpr double AIM_INTO_MS = 0.5;
constexpr int CHECK_EVERY = 8;
constexpr double LONGEST_PERIOD_MS = 1000;

}  // namespace

FramePace::FramePace(PaceTime& time, double sleepStepMs) : time(time), sleepStepMs(sleepStepMs) {}

double FramePace::Read(bool poll) {
    double now = time.NowMs();
    if (poll && std::floor(now) == lastMs) now = SleepTowards(now);
    if (waiting) {
        readBeforeLast = waitReads > 0 ? lastMs : -1;
        ++waitReads;
    }
    lastMs = std::floor(now);
    return now;
}

// The program polls for a later millisecond than lastMs: sleeps towards the
// one it waits for, and returns the time of the first reading past lastMs.
double FramePace::SleepTowards(double now) {
    double aim = lastMs + 1 + AIM_INTO_MS;
    if (waiting && period > 0 && lastWaitEnd >= 0) {
        const double due = lastWaitEnd + period;
        if (due <= lastMs) {
            period = 0;  // it waits on past its period: the period is longer now
        } else if (framesSinceCheck >= CHECK_EVERY && lastMs < due - 1) {
            aim = due - 1 + AIM_INTO_MS;
            sleptTowards = due;
        } else {
            aim = due + AIM_INTO_MS;
        }
    }
    while (std::floor(now) == lastMs) {
        double ask = aim - Lateness() - now;
        if (sleepStepMs > 0) ask = std::round(ask / sleepStepMs) * sleepStepMs;
        if (ask <= 0) {
            // Too close to the millisecond it waits for to sleep: poll on.
            time.Sleep(0);
            now = time.NowMs();
            continue;
        }
        time.Sleep(ask);
        const double woke = time.NowMs();
        NoteLateness(woke - now - ask);
        now = woke;
    }
    return now;
}

double FramePace::Lateness() const { return *std::max_element(lateness, lateness + LATENESS_KEPT); }

void FramePace::NoteLateness(double late) {
    if (late > LONGEST_LATE_MS) return;  // a stall, not the timer's lateness
    lateness[nextLateness] = std::max(late, 0.0);
    nextLateness = (nextLateness + 1) % LATENESS_KEPT;
}

void FramePace::NotePresent() {
    waiting = true;
    waitReads = 0;
    readBeforeLast = -1;
    sleptTowards = -1;
}

double FramePace::NotePump() {
    if (!waiting) return -1;
    waiting = false;
    if (waitReads == 0) return -1;
    const double end = lastMs;
    // On time: the program turned down the millisecond before the one that
    // ended its wait, so its period is exactly the gap to the wait before.
    const bool onTime = waitReads >= 2 && readBeforeLast >= end - 1;
    if (onTime && lastWaitEnd >= 0) {
        const double gap = end - lastWaitEnd;
        if (gap == newPeriod && gap <= LONGEST_PERIOD_MS) period = gap;
        newPeriod = gap;
    } else if (!onTime && sleptTowards >= 0 && end < sleptTowards) {
        period = 0;  // it took a reading before the due one: the period is shorter now
    }
    framesSinceCheck = sleptTowards >= 0 ? 1 : std::min(framesSinceCheck + 1, CHECK_EVERY);
    lastWaitEnd = end;
    return end;
}

}  // namespace platform
