// SPDX-License-Identifier: GPL-3.0-or-later
// The targets a screen offers, gathered from its providers, with the two orders the keys use:
// reading order (Tab, scanning) and the nearest target in a direction (arrow keys).
//
// A target is kept only when a finger could reach it now: running, visible (and not faded to
// nothing) up to the root, with an area, and its middle in the window (unless its row
// scrolls it into view).
#pragma once

#include <vector>

#include "engine/input/FocusTarget.h"

namespace engine {

class Menu;

class FocusList {
  public:
    void clear();  // keeps the ranks rising: a later collection never ties an earlier one
    void setProvider(FocusProvider* provider) { provider_ = provider; }
    void setWindow(const Size& window) { window_ = window; }

    // false when the node cannot be reached now (and nothing is added).
    bool add(Node* node, FocusAction action = FocusAction::Tap, bool scrollable = false);
    // The enabled, visible items of a running, enabled menu that takes touches, in its order.
    void addMenu(Menu* menu, bool scrollable = false);

    // Orders ---------------------------------------------------------------
    // Lines from the top down, each line left to right; a target belongs to a line when its
    // centre lies within the height of the line's first (highest) target.
    void sortInReadingOrder();
    // The nearest target beyond `from` within 45 degrees of the direction, by centres; else,
    // for Left and Right, the one before or after in reading order (the end of a line wraps
    // to the next), for Up and Down the nearest ahead with a sideways step counting double;
    // -1 when there is none.
    int indexInDirection(int from, FocusDirection direction) const;

    // Where a tap reaches target `index`: its centre, or else the point of it nearest the
    // centre that lies in the window and on no target of lower rank (which would take the
    // tap first). The centre when no such point exists.
    Vec2 tapPoint(int index) const;

    const std::vector<FocusTarget>& getTargets() const { return targets_; }
    int size() const { return int(targets_.size()); }
    bool empty() const { return targets_.empty(); }
    const FocusTarget& at(int index) const { return targets_[size_t(index)]; }
    int indexOf(const Node* node) const;

    static Rect worldBounds(const Node* node);
    static Vec2 worldCentre(const Node* node);

  private:
    bool reachable(const Node* node, const Rect& bounds, bool scrollable) const;
    bool blocked(const Vec2& point, int rank) const;

    std::vector<FocusTarget> targets_;
    std::vector<FocusTarget> sorted_;  // scratch for the reading order
    FocusProvider* provider_ = nullptr;
    Size window_;
    int nextRank_ = 0;
};

}  // namespace engine
