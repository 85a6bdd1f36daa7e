// SPDX-License-Identifier: GPL-3.0-or-later
// When the desktop loop runs its next frame, and how long it may wait for input until then.
//
// A frame with work to do every frame (an update, an action, a picture to draw) comes one
// frame interval after the last; a screen with nothing but timers lets the loop sleep until
// the nearest timer, and a screen with nothing at all sleeps the longest frame the step
// accepts. Input that arrives while sleeping brings the next frame in to one interval after
// the last, and when the loop slept past that, the game is first brought up to the moment
// of the input, so a timer the input starts counts from then, not from the last frame.
// Times are seconds on a monotonic clock; no SDL here, so the rules are tested alone.
#pragma once

enum class Pace {
    Idle,   // sleep while nothing is due
    Steady  // every interval, whatever is due (autoplay, the old behaviour)
};

class FramePacer {
  public:
    explicit FramePacer(double longestWait) : longestWait_(longestWait) {}

    void setPace(Pace pace) { pace_ = pace; }
    Pace getPace() const { return pace_; }

    // The loop starts at `now`: the first frame is due at once.
    void start(double now) {
        lastFrame_ = now;
        deadline_ = now;
    }
    // A frame ran at `now`; `untilWork` is the director's time until a frame has work.
    void frameRan(double now, double interval, double untilWork);
    double getLastFrame() const { return lastFrame_; }
    double getDeadline() const { return deadline_; }
    bool isDue(double now) const { return now >= deadline_; }
    // Whether the next frame is further off than one interval (the loop sleeps for input).
    bool isSleeping() const { return deadline_ > lastFrame_ + interval_; }
    // Whole milliseconds to wait for input, rounded up (a timer is never woken early).
    int getWaitMilliseconds(double now) const;
    // Input arrived at `now` after the loop slept past the time a frame would have run: the
    // loop runs a frame up to `now` before the input acts.
    bool needsCatchUp(double now) const;
    // Input was handled: the next frame comes one interval after the last at the latest.
    void inputArrived();

  private:
    double longestWait_;
    Pace pace_ = Pace::Idle;
    double lastFrame_ = 0;
    double interval_ = 1.0 / 60;
    double deadline_ = 0;
};
