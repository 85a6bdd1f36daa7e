// SPDX-License-Identifier: GPL-3.0-or-later
// Menu panel: an engine menu registered at priority 0 without swallowing.
#include "game/menus/MenuPanel.h"

#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/MenuItem.h"

// Each way of creating a panel ends in createWithArray(), which returns an autoreleased panel, or
// deletes it and returns nullptr when initWithArray() fails. This one passes no array.
MenuPanel* MenuPanel::create() {
    return createWithArray(nullptr);
}

MenuPanel* MenuPanel::create(engine::MenuItem* item, ...) {
    va_list list;
    va_start(list, item);
    MenuPanel* panel = createWithItems(item, list);
    va_end(list);
    return panel;
}

// Reads up to the first nullptr, so the caller's list must end with one or va_arg runs past the
// arguments. With a null first item the list is not read and the array stays empty.
MenuPanel* MenuPanel::createWithItems(engine::MenuItem* item, va_list list) {
    engine::Array* items = engine::Array::create();
    if (item) {
        items->addObject(item);
        while (engine::MenuItem* next = va_arg(list, engine::MenuItem*)) items->addObject(next);
    }
    return createWithArray(items);
}

MenuPanel* MenuPanel::createWithArray(engine::Array* items) {
    MenuPanel* panel = new MenuPanel();
    if (panel->initWithArray(items)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

MenuPanel::~MenuPanel() = default;

void MenuPanel::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, 0, engine::TouchSwallowing::PassOn);
}
