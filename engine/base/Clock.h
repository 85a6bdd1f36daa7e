// SPDX-License-Identifier: GPL-3.0-or-later
// Wall-clock time, replaceable so tests can drive time by hand.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Clock {
  public:
    using Source = std::function<int64_t()>;  // microseconds

    static int64_t nowMicroseconds();
    static int64_t nowMilliseconds() { return nowMicroseconds() / 1000; }
    // An empty source restores the system clock.
    static void setSource(Source source);
};

}  // namespace engine
