// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop loop's frame times.
#include "hosts/desktop/FramePacer.h"

#include <algorithm>
#include <cmath>

// frameRan sets the deadline the other methods read, and inputArrived can only bring it nearer; so
// needsCatchUp has to be asked before inputArrived, which ends the sleep it tests for.
void FramePacer::frameRan(double now, double interval, double untilWork) {
    lastFrame_ = now;
    interval_ = interval > 0 ? interval : 0;
    double wait = interval_;
    if (pace_ == Pace::Idle && untilWork > wait)
        wait = std::min(untilWork, std::max(longestWait_, interval_));
    deadline_ = now + wait;
}

int FramePacer::getWaitMilliseconds(double now) const {
    const double left = deadline_ - now;
    // Negated so that a NaN also returns 0 and never reaches the cast.
    if (!(left > 0))
        return 0;
    return int(std::ceil(left * 1000.0));
}

bool FramePacer::needsCatchUp(double now) const {
    const double next = lastFrame_ + interval_;
    return deadline_ > next && now > next;
}

void FramePacer::inputArrived() {
    deadline_ = std::min(deadline_, lastFrame_ + interval_);
}
