// SPDX-License-Identifier: GPL-3.0-or-later
// Menus: a layer of items that tracks one touch at a time.
//
// States: waiting (tracked_ null) -> touchBegan on an item -> tracking, with the item under
// the finger selected (touchMoved follows it, possibly to none) -> touchEnded activates the
// item still under the finger, touchCancelled or onExit only unselect -> waiting.
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

// Creation --------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray(nullptr);
}

Menu* Menu::create(MenuItem* item, ...) {
    va_list rest;
    va_start(rest, item);
    Menu* menu = createWithItems(item, rest);
    va_end(rest);
    return menu;
}

Menu* Menu::createWithItems(MenuItem* first, va_list rest) {
    Array* items = Array::create();
    for (MenuItem* item = first; item; item = va_arg(rest, MenuItem*)) items->addObject(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(Array* items) {
    Menu* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    menu->release();
    return nullptr;
}

Menu* Menu::createWithList(const std::vector<MenuItem*>& items) {
    Array* array = Array::create();
    for (MenuItem* item : items) array->addObject(item);  // skips nulls
    return createWithArray(array);
}

bool Menu::init() {
    return initWithArray(nullptr);
}

bool Menu::initWithArray(Array* items) {
    if (!Layer::init())
        return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kMenuTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    const Size window = Director::getInstance()->getWinSize();
    setPosition(Vec2(window.width / 2, window.height / 2));
    if (items) {
        for (const Ptr<Ref>& object : items->getObjects()) {
            if (auto* item = dynamic_cast<MenuItem*>(object.get()))
                addChild(item);
        }
    }
    enabled_ = true;
    stopTracking();
    return true;
}

// Layout ----------------------------------------------------------------

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*>& items = getChildren();
    if (items.empty())
        return;
    float width = -padding;
    for (const Node* item : items)
        width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (Node* item : items) {
        const float itemWidth = item->getContentSize().width * item->getScaleX();
        item->setPosition(Vec2(x + itemWidth / 2, 0));
        x += itemWidth + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*>& items = getChildren();
    if (items.empty())
        return;
    float height = -padding;
    for (const Node* item : items) {
        height += item->getContentSize().height * item->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* item : items) {
        const float itemHeight = item->getContentSize().height * item->getScaleY();
        item->setPosition(Vec2(0, y - itemHeight / 2));
        y -= itemHeight + padding;
    }
}

// Touches ---------------------------------------------------------------

void Menu::registerWithTouchDispatcher() {
    if (TouchDispatcher* d = Director::getInstance()->getTouchDispatcher()) {
        d->addTargetedDelegate(
            this, getTouchPriority(),
            isSwallowingTouches() ? TouchSwallowing::Swallow : TouchSwallowing::PassOn);
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 point = convertTouchToNodeSpace(touch);
    // Child order, not drawing order reversed: the earlier of two overlapping items wins.
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(point)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = item;
    if (item)
        item->selected();
}

void Menu::stopTracking() {
    tracked_.reset();
    Ptr<MenuItem> item = std::move(selectedItem_);
    if (item)
        item->unselected();
}

bool Menu::touchBegan(Touch* touch, Event*) {
    if (tracked_) {
        // Held by someone besides us: that finger is still down.
        if (tracked_->getReferenceCount() > 1)
            return false;
        // Its end never came (touches were switched off meanwhile): drop the stale press.
        stopTracking();
    }
    if (!enabled_ || !isVisible() || !isRunning())
        return false;
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    select(item);
    tracked_ = touch;
    return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
    if (!touch || tracked_ != touch)
        return;
    select(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch, Event*) {
    if (!touch || tracked_ != touch)
        return;
    // The finger may have jumped since the last move: the item under it now is the one.
    MenuItem* under = enabled_ ? itemForTouch(touch) : nullptr;
    Ptr<MenuItem> hold(under);
    stopTracking();
    if (under)
        under->activate();
}

void Menu::touchCancelled(Touch* touch, Event*) {
    if (!touch || tracked_ != touch)
        return;
    stopTracking();
}

void Menu::onExit() {
    stopTracking();
    Layer::onExit();
}

}  // namespace engine
