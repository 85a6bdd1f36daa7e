// SPDX-License-Identifier: GPL-3.0-or-later
// One finger's locations, kept up to date by the View.
#include "engine/input/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& inView, const Vec2& location) {
    id_ = id;
    previous_ = location_;
    inView_ = inView;
    location_ = location;
}

void Touch::startAt(int id, const Vec2& inView, const Vec2& location) {
    id_ = id;
    inView_ = inView;
    location_ = location;
    previous_ = location;
    start_ = location;
}

}  // namespace engine
