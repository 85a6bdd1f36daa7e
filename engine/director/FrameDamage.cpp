// SPDX-License-Identifier: GPL-3.0-or-later
// Changed rectangles of a frame.
#include "engine/director/FrameDamage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A rasteriser rounds a quad's corners to whole pixels and a turned copy may spill a pixel on
// each side: boxes grow by this, covers shrink by it.
constexpr float kRoundingMargin = 2.0f;
// Two rectangles whose union wastes less than this many pixels are drawn as one.
constexpr float kMergeSlack = 64.0f * 64.0f;

float area(const Rect& r) {
    return r.size.width * r.size.height;
}

// The smallest rectangle holding both, including ground that belongs to neither; merge weighs that
// waste.
Rect unite(const Rect& a, const Rect& b) {
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    const float maxX = std::max(a.getMaxX(), b.getMaxX());
    const float maxY = std::max(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Strict comparisons: boxes that only share an edge, such as 0..10 and 10..20, do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

bool contains(const Rect& outer, const Rect& inner) {
    return outer.getMinX() <= inner.getMinX() && outer.getMinY() <= inner.getMinY() &&
           outer.getMaxX() >= inner.getMaxX() && outer.getMaxY() >= inner.getMaxY();
}

}  // namespace

FrameDamage::FrameDamage(const Size& target) : target_(target) {}

Rect FrameDamage::clip(const Rect& box) const {
    // Edges round outward after growing: 10.4..20.3 becomes 8.4..22.3, then 8..23.
    const float minX = std::max(0.0f, std::floor(box.getMinX() - kRoundingMargin));
    const float minY = std::max(0.0f, std::floor(box.getMinY() - kRoundingMargin));
    const float maxX = std::min(target_.width, std::ceil(box.getMaxX() + kRoundingMargin));
    const float maxY = std::min(target_.height, std::ceil(box.getMaxY() + kRoundingMargin));
    // A box beyond the target ends with crossed edges: on a target 100 wide, 110..120 gives
    // 108..100. The callers drop the empty result by its area.
    if (!(maxX > minX) || !(maxY > minY))
        return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void FrameDamage::add(const Rect& box, int order) {
    // A box that is not finite could be anywhere.
    if (!std::isfinite(box.getMinX()) || !std::isfinite(box.getMinY()) ||
        !std::isfinite(box.getMaxX()) || !std::isfinite(box.getMaxY())) {
        // Nothing in this class clears the flag again, so finish ignores the stored boxes and
        // returns the full target.
        whole_ = true;
        return;
    }
    const Rect clipped = clip(box);
    if (area(clipped) > 0)
        boxes_.push_back({clipped, order});
}

void FrameDamage::addCover(const Rect& box, int order) {
    // Edges round inward, the opposite of clip, so a cover never claims a pixel it may not fill:
    // 10.4..20.3 becomes 13..18. A cover 4 pixels wide or less vanishes, and a NaN edge fails the
    // test below.
    const float minX = std::ceil(box.getMinX() + kRoundingMargin);
    const float minY = std::ceil(box.getMinY() + kRoundingMargin);
    const float maxX = std::floor(box.getMaxX() - kRoundingMargin);
    const float maxY = std::floor(box.getMaxY() - kRoundingMargin);
    if (maxX > minX && maxY > minY)
        covers_.push_back({Rect(minX, minY, maxX - minX, maxY - minY), order});
}

void FrameDamage::addUnclippable(const Rect& box) {
    // Clipped like a changed box, so the part outside the target cannot make a rectangle grow.
    const Rect clipped = clip(box);
    if (area(clipped) > 0)
        unclippable_.push_back(clipped);
}

void FrameDamage::addCostly(const Rect& box) {
    const Rect clipped = clip(box);
    if (area(clipped) > 0)
        costly_.push_back(clipped);
}

bool FrameDamage::joinOverCostly() {
    bool joined = false;
    for (const Rect& box : costly_) {
        // An index equal to the size means no rectangle touching this box was found yet. Nothing
        // is erased until one is found, so the mark stays valid during the search.
        size_t first = rects_.size();
        for (size_t i = 0; i < rects_.size();) {
            if (!overlaps(rects_[i], box)) {
                ++i;
            } else if (first == rects_.size()) {
                first = i++;
            } else {
                rects_[first] = unite(rects_[first], rects_[i]);
                // The next rectangle moves into slot i, so i must not advance. The erased slot
                // lies after first, which keeps its index.
                rects_.erase(rects_.begin() + long(i));
                joined = true;
            }
        }
    }
    return joined;
}

bool FrameDamage::growOverUnclippable() {
    // Each round only grows rectangles, so this ends; the bound keeps a pathological tree cheap.
    for (int round = 0; round < 16; ++round) {
        bool grown = false;
        for (const Rect& box : unclippable_) {
            for (Rect& r : rects_) {
                // A rectangle already holding the box is left alone, which is what lets a round
                // end without growth.
                if (overlaps(r, box) && !contains(r, box)) {
                    r = unite(r, box);
                    grown = true;
                }
            }
        }
        if (!grown)
            return true;
        // Grown rectangles may now overlap, and their unions may cut boxes tested earlier, so
        // another round checks them all again.
        merge();
    }
    return false;
}

std::vector<Rect> FrameDamage::finish(float wholeShare) {
    rects_.clear();
    if (!whole_) {
        for (const Box& box : boxes_) {
            // One later cover must hold the whole box; two covers hiding half each do not count.
            // The strict order test keeps a cover from hiding a box of its own order, and nothing
            // exceeds kUncovered.
            const bool hidden = std::any_of(covers_.begin(), covers_.end(), [&](const Box& c) {
                return c.order > box.order && contains(c.rect, box.rect);
            });
            if (!hidden)
                rects_.push_back(box.rect);
        }
        merge();
        // Joining and growing only ever make rectangles larger and fewer, so this ends.
        bool settled = false;
        for (int round = 0; round < 16 && !settled; ++round) {
            // Growing comes first in each pass because a join can cut an unclippable box again.
            // The result is accepted only when growing has settled and the join after it changed
            // nothing.
            if (!growOverUnclippable()) {
                whole_ = true;
                break;
            }
            settled = !joinOverCostly();
            if (!settled)
                merge();
        }
        // Also reached when the rounds run out: drawing the whole target meets both rules at once.
        if (!settled)
            whole_ = true;
        float covered = 0;
        for (const Rect& r : rects_) covered += area(r);
        // With a share of 0.5, a target of 800 by 600 is drawn whole once the areas sum to more
        // than 240000; exactly that much is still drawn in pieces.
        if (covered > wholeShare * area(Rect(0, 0, target_.width, target_.height)))
            whole_ = true;
    }
    if (whole_)
        rects_.assign(1, Rect(0, 0, target_.width, target_.height));
    // The caller gets a copy; rects_ keeps the result for getShare.
    return rects_;
}

void FrameDamage::merge() {
    // Merge until no pair overlaps or sits close enough to be cheaper as one.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects_.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects_.size() && !merged; ++j) {
                const Rect both = unite(rects_[i], rects_[j]);
                // Two 100 by 100 boxes with a gap of 100 between them stay apart: the union is
                // 30000, over 20000 + 4096. Two 10 by 10 boxes with a gap of 190 join: 2100 is
                // under 200 + 4096.
                if (overlaps(rects_[i], rects_[j]) ||
                    area(both) <= area(rects_[i]) + area(rects_[j]) + kMergeSlack) {
                    rects_[i] = both;
                    rects_.erase(rects_.begin() + long(j));
                    // Ends both loops and starts over, since the larger rectangle may now meet
                    // ones already passed. Each restart follows the loss of one rectangle, so this
                    // ends.
                    merged = true;
                }
            }
        }
    }
    // Too many: join the pair whose union grows least, again and again.
    while (rects_.size() > kMaxRects) {
        size_t bestI = 0, bestJ = 1;
        float bestGrowth = -1;
        for (size_t i = 0; i < rects_.size(); ++i) {
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                const float growth =
                    area(unite(rects_[i], rects_[j])) - area(rects_[i]) - area(rects_[j]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        rects_[bestI] = unite(rects_[bestI], rects_[bestJ]);
        // bestJ is always above bestI, so the erase does not move the union just stored.
        rects_.erase(rects_.begin() + long(bestJ));
    }
}

float FrameDamage::getShare() const {
    if (whole_)
        return 1;
    const float total = target_.width * target_.height;
    // An empty target has no share to report, and this avoids dividing by zero.
    if (!(total > 0))
        return 0;
    float covered = 0;
    for (const Rect& r : rects_) covered += area(r);
    return covered / total;
}

}  // namespace engine
