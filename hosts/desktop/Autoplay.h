// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the game by itself, at a child's pace: title -> a level -> a way of playing -> the six
// objects (with a few wrong taps) -> results (a balloon or two) -> again. For demos, soak tests
// and benchmarks. Its own choices come from its own generator, so with --seed a headless run
// repeats exactly.
//
// It acts through the same touch path as a finger (engine::View), never by calling screens.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class Autoplay {
  public:
    explicit Autoplay(uint32_t seed);

    // Once per frame, before the frame runs.
    void step(double dt);
    int getFinishedRounds() const { return finishedRounds_; }

  private:
    enum class Kind { Down, Move, Up };
    struct Touch {
        int framesLater;
        Kind kind;
        engine::Vec2 at;  // window coordinates
    };

    void decide();
    void tap(engine::Vec2 at);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps);
    void send(const Touch& touch);
    double nextPause();
    static bool onScreen(const engine::Node* node, engine::Vec2& centre);

    std::minstd_rand random_;
    std::deque<Touch> queue_;
    const engine::Node* screen_ = nullptr;  // compared only, never used
    const engine::Node* popup_ = nullptr;
    double onScreenFor_ = 0;
    double untilNext_ = 0;
    int finishedRounds_ = 0;
};
