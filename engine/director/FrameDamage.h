// SPDX-License-Identifier: GPL-3.0-or-later
// What changed on screen since the last drawn frame: whole-pixel rectangles of the window
// (world coordinates, origin bottom-left) to clear, draw and present again.
//
// Boxes are grown by a rasteriser's rounding and clipped to the target. A box drawn wholly
// under an opaque box drawn after it (a cover) is dropped: no pixel of it can be seen.
// Overlapping or nearby rectangles are merged, and past a share of the target the whole
// frame is drawn instead, where many small draws cost more than one. A picture copied upright
// at another size is drawn wholly or not at all: a software stretch clipped part way samples
// its picture at other places than the whole stretch does.
#pragma once

#include <climits>
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class FrameDamage {
  public:
    // Never hidden by a cover: what a removed node left behind.
    static constexpr int kUncovered = INT_MAX;
    // At most this many rectangles; more are merged into fewer.
    static constexpr size_t kMaxRects = 8;

    explicit FrameDamage(const Size& target);

    // A box (world coordinates) whose pixels changed; `order` is where it is drawn.
    void add(const Rect& box, int order);
    // An opaque upright box drawn at `order`: it hides what is drawn before it.
    void addCover(const Rect& box, int order);
    // A box that is drawn wholly or not at all (a stretched upright copy).
    void addUnclippable(const Rect& box);
    // A box whose draw costs the same however little of it is drawn (a turned copy, which a
    // software renderer turns whole each time): the rectangles it touches become one, so it
    // is drawn once.
    void addCostly(const Rect& box);
    // Everything changed.
    void addWhole() { whole_ = true; }
    // The rectangles to draw again, merged; one rectangle of the whole target when whole or
    // when they would cover more than `wholeShare` of it. Call once, after every add.
    std::vector<Rect> finish(float wholeShare);
    bool isWhole() const { return whole_; }
    // The share of the target the finished rectangles cover (1 when whole).
    float getShare() const;

  private:
    struct Box {
        Rect rect;
        int order;
    };
    Rect clip(const Rect& box) const;
    void merge();
    // Grows every rectangle that cuts an unclippable box to hold all of it; false when that
    // does not settle.
    bool growOverUnclippable();
    // Joins the rectangles each costly box touches; true when one was joined.
    bool joinOverCostly();

    Size target_;
    std::vector<Box> boxes_;
    std::vector<Box> covers_;
    std::vector<Rect> unclippable_;
    std::vector<Rect> costly_;
    std::vector<Rect> rects_;
    bool whole_ = false;
};

}  // namespace engine
