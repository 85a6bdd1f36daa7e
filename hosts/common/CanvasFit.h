// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's picture sits in a host's window. The screens are laid out once, for a
// logical size; the window may be larger, smaller or of another shape, so the picture is
// scaled to fit with its aspect kept and centred (bars on the two free sides). Input arrives
// in window coordinates and is mapped back through the same fit.
#pragma once

#include "engine/base/Geometry.h"

class CanvasFit {
  public:
    // The size the screens are built for.
    void setLogicalSize(const engine::Size& size);
    engine::Size getLogicalSize() const { return logical_; }
    // The window as input reports it (points) and as it is drawn (pixels); they differ on
    // high-density displays.
    void setWindowSize(const engine::Size& points, const engine::Size& pixels);
    engine::Size getWindowPoints() const { return points_; }
    engine::Size getWindowPixels() const { return pixels_; }

    // The picture's place in window pixels (origin top-left), and its scale.
    engine::Rect getViewport() const { return viewport_; }
    float getScale() const { return scale_; }

    // A point in window points (origin top-left) to logical pixels (origin top-left); false
    // when it falls on a bar (the point is still mapped, clamped to the picture).
    bool toLogical(float x, float y, float& lx, float& ly) const;

  private:
    void refit();

    engine::Size logical_{1024, 768};
    engine::Size points_{1024, 768};
    engine::Size pixels_{1024, 768};
    engine::Rect viewport_{0, 0, 1024, 768};
    float scale_ = 1.0f;
};
