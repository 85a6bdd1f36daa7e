// SPDX-License-Identifier: GPL-3.0-or-later
// The tappable item of a menu: enabled and selected states, and the member callback.
#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool MenuItem::initWithTarget(Ref* target, MenuHandler handler) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    target_ = target;
    handler_ = handler;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !target_ || !handler_)
        return;
    // The callback may replace the scene or remove this item; both outlive the call.
    Ptr<Ref> self(this);
    Ptr<Ref> target(target_);
    const MenuHandler handler = handler_;
    (target.get()->*handler)(this);
}

}  // namespace engine
