// The pace of a program that polls the clock for its next frame, as the
// game's loop does: how long a poll sleeps, learnt from the program's own
// waits. One logic for the sdl backend's clock (backend/sdl/clock.cpp) and
// the web backend's (backend/web/web.cpp), each with its own PaceTime.
#ifndef PPIYAK_PLATFORM_FRAME_PACE_H
#define PPIYAK_PLATFORM_FRAME_PACE_H

namespace platform {

// The time a pace reads and sleeps by: the backend's clock and sleep, or a
// test's.
class PaceTime {
public:
    // Milliseconds of a monotonic clock.
    virtual double NowMs() = 0;
    // Returns after ms milliseconds or later; 0 lets others run and returns.
    virtual void Sleep(double ms) = 0;

protected:
    ~PaceTime() = default;
};

// The program's frame is what happens between two pumps of its messages: it
// draws, presents, then reads the clock until its frame is due; the last
// reading before its next pump ended the wait. A poll in the millisecond of
// the reading before sleeps:
// - into the frame's due millisecond (the wait's end plus the program's
//   period) when the period is known, else into the next millisecond;
// - less the most the last LATENESS_KEPT sleeps overslept, so that a timer
//   that wakes late does not make the frame late (a stall of more than
//   LONGEST_LATE_MS is not a timer's lateness and is not taken off); a sleep
//   that wakes early leaves the rest to polls;
// - every few frames into the millisecond before the due one first, so that
//   the program turns it down and the next sleep's reading tells the frame
//   ended on time.
// Only a wait that ended on time teaches the period (the gap between its end
// and the wait's before, twice in a row the same), so neither a sleep that
// woke late nor a frame that overran lengthens it; a wait that is over sooner
// than the period said, or one that goes on past it, forgets it.
class FramePace {
public:
    // sleepStepMs: the sleep's granule (1 for whole milliseconds, 0 for any).
    FramePace(PaceTime& time, double sleepStepMs);

    // The clock's time for the program, in milliseconds; poll: the program
    // asked again at once after the reading before, so it is waiting.
    double Read(bool poll);

    // A picture went out: the program's wait for its next frame follows.
    void NotePresent();

    // The program pumps its messages. The first pump after a picture ends
    // the frame: returns the millisecond that ended its wait (its last
    // reading since the picture), or -1 when this pump ends no frame or the
    // program read no clock since.
    double NotePump();

private:
    double SleepTowards(double now);
    double Lateness() const;
    void NoteLateness(double late);

    static constexpr int LATENESS_KEPT = 4;
    static constexpr double LONGEST_LATE_MS = 25;

    PaceTime& time;
    double sleepStepMs;
    double lastMs = -1;          // the last reading's whole milliseconds
    bool waiting = false;        // a picture went out and no pump since
    int waitReads = 0;           // readings since the picture
    double readBeforeLast = -1;  // the wait's reading before its last one
    double sleptTowards = -1;    // the due millisecond a check of the period sleeps towards
    int framesSinceCheck = 0;
    double lastWaitEnd = -1;
    double period = 0;           // the program's period; 0: not known
    double newPeriod = 0;        // the last on-time wait's gap, to be seen again
    double lateness[LATENESS_KEPT] = {};  // of the last sleeps, 0 before the first
    int nextLateness = 0;
};

}  // namespace platform

#endif
