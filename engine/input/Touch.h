// SPDX-License-Identifier: GPL-3.0-or-later
// One finger on the surface. Locations in window coordinates (origin bottom-left, y up);
// "in view" locations are the host's (origin top-left, y down).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
  public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getLocationInView() const { return inView_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Set by the View as events arrive.
    void setTouchInfo(int id, const Vec2& inView, const Vec2& location);
    void startAt(int id, const Vec2& inView, const Vec2& location);

  private:
    int id_ = 0;
    Vec2 inView_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

// Passed with touch events for symmetry with hosts that carry more; holds nothing yet.
class Event {};

}  // namespace engine
