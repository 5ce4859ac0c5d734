#include "backend/frame_pace.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A sleep to a frame's due millisecond aims this far before it, so that the
// wait reads the millisecond before it and the polls from there tell it
// ended on time.
constexpr double WAKE_BEFORE_DUE_MS = 0.25;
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
    double due = lastMs + 1;
    double early = 0;
    if (waiting && period > 0 && lastWaitEnd >= 0) {
        if (lastWaitEnd + period > lastMs) {
            due = lastWaitEnd + period;
            early = WAKE_BEFORE_DUE_MS;
        } else {
            period = 0;  // it waits on past its period: the period is longer now
        }
    }
    while (std::floor(now) == lastMs) {
        double ask = due - early - Lateness() - now;
        if (sleepStepMs > 0) ask = std::floor(ask / sleepStepMs) * sleepStepMs;
        if (ask <= 0) {
            // Too close to the due millisecond to sleep: poll on.
            time.Sleep(0);
            now = time.NowMs();
            continue;
        }
        if (waiting) sleptTowards = due;
        time.Sleep(ask);
        const double woke = time.NowMs();
        NoteLateness(woke - now - ask);
        now = woke;
    }
    return now;
}

double FramePace::Lateness() const {
    double most = 0;
    for (int i = 0; i < std::min(sleepsSeen, LATENESS_KEPT); ++i) most = std::max(most, lateness[i]);
    return most;
}

void FramePace::NoteLateness(double late) {
    if (late > LONGEST_LATE_MS) return;  // a stall, not the timer's lateness
    lateness[sleepsSeen % LATENESS_KEPT] = std::max(late, 0.0);
    ++sleepsSeen;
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
    lastWaitEnd = end;
    return end;
}

}  // namespace platform
