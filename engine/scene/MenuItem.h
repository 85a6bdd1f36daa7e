// SPDX-License-Identifier: GPL-3.0-or-later
// A tappable item of a Menu: an enabled flag, a selected state and a callback on a target.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
  public:
    MenuItem();
    bool initWithTarget(Ref* target, MenuHandler handler);
    template <class T>
    void setCallback(T* target, void (T::*f)(Ref*)) {
        target_ = target;
        handler_ = static_cast<MenuHandler>(f);
    }
    void setCallback(Ref* target, MenuHandler handler) {
        target_ = target;
        handler_ = handler;
    }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the callback with this item as sender (the item and target live through the call).
    virtual void activate();
    // The item's rectangle in its parent's space (its bounding box).
    Rect rect() const { return getBoundingBox(); }

  private:
    Ref* target_ = nullptr;  // not owned: the screen that owns the menu
    MenuHandler handler_ = nullptr;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
