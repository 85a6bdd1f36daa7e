// SPDX-License-Identifier: GPL-3.0-or-later
// Wall-clock time.
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

namespace {
// Gives the time from a replaceable source, or from the system clock while that source is empty.
// The system clock can jump when it is adjusted.
Clock::Source& source() {
    static Clock::Source s;
    return s;
}
}  // namespace

int64_t Clock::nowMicroseconds() {
    if (source())
        return source()();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

void Clock::setSource(Source s) {
    source() = std::move(s);
}

}  // namespace engine
