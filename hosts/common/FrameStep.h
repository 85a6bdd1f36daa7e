// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the game, the same for every host loop: the elapsed time (clamped after a
// stall) goes to the director, which runs input already queued, the scheduler, actions and
// drawing. It never blocks or sleeps: waiting belongs to each host's loop (the desktop waits
// for events, the browser returns to its own main loop).
#pragma once

class FrameStep {
  public:
    // A frame after a stall (the window dragged, a debugger, a hidden tab) advances the game
    // by no more than this.
    static constexpr double kLongestFrame = 0.25;

    // Runs one director frame of `seconds` (clamped to 0..kLongestFrame); returns the time
    // actually used.
    double run(double seconds);
    // The director's frame interval, for loops that pace themselves.
    double getInterval() const;
};
