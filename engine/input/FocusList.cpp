// SPDX-License-Identifier: GPL-3.0-or-later
// Gathering targets and ordering them for the keys.
#include "engine/input/FocusList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace engine {

namespace {

// A target smaller than this on either side has shrunk to nothing.
constexpr float kSmallestSide = 1.0f;
// Candidate tap points per side when the centre is covered.
constexpr int kTapGrid = 9;

Vec2 centreOf(const Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

// Shown, and not faded out to nothing, up to the root.
bool visibleToRoot(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible() || node->getOpacity() == 0)
            return false;
    }
    return true;
}

}  // namespace

void FocusList::clear() {
    targets_.clear();
    provider_ = nullptr;
}

Rect FocusList::worldBounds(const Node* node) {
    const Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

Vec2 FocusList::worldCentre(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool FocusList::reachable(const Node* node, const Rect& bounds, bool scrollable) const {
    if (!node->isRunning() || !visibleToRoot(node))
        return false;
    if (!(bounds.size.width >= kSmallestSide && bounds.size.height >= kSmallestSide))
        return false;  // also drops a box made of NaN
    if (scrollable)
        return true;
    // Its middle in the window: a target mostly gone over an edge (a balloon rising out of
    // the top) is no place for the ring to rest.
    const float x = bounds.getMidX(), y = bounds.getMidY();
    return x >= 0 && x < window_.width && y >= 0 && y < window_.height;
}

bool FocusList::add(Node* node, FocusAction action, bool scrollable) {
    if (!node)
        return false;
    const Rect bounds = worldBounds(node);
    if (!reachable(node, bounds, scrollable))
        return false;
    FocusTarget target;
    target.node = node;
    target.action = action;
    target.scrollable = scrollable;
    target.provider = provider_;
    target.hitRank = nextRank_++;
    target.bounds = bounds;
    targets_.push_back(std::move(target));
    return true;
}

void FocusList::addMenu(Menu* menu, bool scrollable) {
    if (!menu || !menu->isEnabled() || !menu->isRunning() || !menu->isTouchEnabled())
        return;
    for (Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isEnabled())
            add(item, FocusAction::Tap, scrollable);
    }
}

int FocusList::indexOf(const Node* node) const {
    if (!node)
        return -1;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].node.get() == node)
            return int(i);
    }
    return -1;
}

// Orders ------------------------------------------------------------------

void FocusList::sortInReadingOrder() {
    sorted_ = targets_;
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const FocusTarget& a, const FocusTarget& b) {
                         return a.bounds.getMidY() > b.bounds.getMidY();
                     });
    targets_.clear();
    size_t lineStart = 0;
    while (lineStart < sorted_.size()) {
        const float lineBottom = sorted_[lineStart].bounds.getMinY();
        size_t lineEnd = lineStart + 1;
        while (lineEnd < sorted_.size() && sorted_[lineEnd].bounds.getMidY() >= lineBottom)
            ++lineEnd;
        std::stable_sort(sorted_.begin() + long(lineStart), sorted_.begin() + long(lineEnd),
                         [](const FocusTarget& a, const FocusTarget& b) {
                             return a.bounds.getMidX() < b.bounds.getMidX();
                         });
        lineStart = lineEnd;
    }
    targets_.swap(sorted_);
    sorted_.clear();
}

int FocusList::indexInDirection(int from, FocusDirection direction) const {
    if (from < 0 || from >= size())
        return -1;
    const Vec2 origin = centreOf(at(from).bounds);
    int best = -1;
    float bestScore = 0;
    bool bestInCone = false;
    for (int i = 0; i < size(); ++i) {
        if (i == from)
            continue;
        const Vec2 d = centreOf(at(i).bounds) - origin;
        float ahead = 0, aside = 0;
        switch (direction) {
            case FocusDirection::Left:
                ahead = -d.x, aside = d.y;
                break;
            case FocusDirection::Right:
                ahead = d.x, aside = d.y;
                break;
            case FocusDirection::Up:
                ahead = d.y, aside = d.x;
                break;
            case FocusDirection::Down:
                ahead = -d.y, aside = d.x;
                break;
        }
        if (!(ahead > 0.5f))
            continue;
        // Within 45 degrees of the direction, the nearest wins; outside it, only when nothing
        // lies within (a sideways step counting double).
        const bool inCone = std::fabs(aside) <= ahead;
        const float score =
            inCone ? std::sqrt(ahead * ahead + aside * aside) : ahead + 2 * std::fabs(aside);
        if (inCone && !bestInCone) {
            best = i;
            bestScore = score;
            bestInCone = true;
        } else if (inCone == bestInCone && (best < 0 || score < bestScore)) {
            best = i;
            bestScore = score;
        }
    }
    if (bestInCone)
        return best;
    // Sideways with nothing ahead in the line: on to the next line (or back to the one
    // before) in reading order, only at the end of a line.
    if (direction == FocusDirection::Right)
        return from + 1 < size() ? from + 1 : -1;
    if (direction == FocusDirection::Left)
        return from > 0 ? from - 1 : -1;
    return best;
}

// Tapping -------------------------------------------------------------------

bool FocusList::blocked(const Vec2& point, int rank) const {
    if (point.x < 0 || point.y < 0 || point.x >= window_.width || point.y >= window_.height)
        return true;
    for (const FocusTarget& other : targets_) {
        if (other.hitRank < rank && other.action == FocusAction::Tap &&
            other.bounds.containsPoint(point))
            return true;
    }
    return false;
}

Vec2 FocusList::tapPoint(int index) const {
    const FocusTarget& target = at(index);
    const Node* node = target.node.get();
    const Vec2 centre = worldCentre(node);
    if (!blocked(centre, target.hitRank))
        return centre;
    // Points spread over the node's own rectangle (inside it even when it is rotated).
    const Affine toWorld = node->getNodeToWorldTransform();
    const Size& size = node->getContentSize();
    bool found = false;
    Vec2 best = centre;
    float bestDistance = 0;
    for (int gy = 0; gy < kTapGrid; ++gy) {
        for (int gx = 0; gx < kTapGrid; ++gx) {
            const Vec2 local(size.width * (float(gx) + 0.5f) / kTapGrid,
                             size.height * (float(gy) + 0.5f) / kTapGrid);
            const Vec2 point = toWorld.apply(local);
            if (blocked(point, target.hitRank))
                continue;
            const float distance = point.distance(centre);
            if (!found || distance < bestDistance) {
                found = true;
                best = point;
                bestDistance = distance;
            }
        }
    }
    return best;
}

}  // namespace engine
