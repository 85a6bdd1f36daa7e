// SPDX-License-Identifier: GPL-3.0-or-later
// A menu that does not swallow its touches, so a drag that starts on one of its buttons still
// reaches the sliding layer underneath.
#pragma once

#include <cstdarg>

#include "engine/scene/Menu.h"

class MenuPanel : public engine::Menu {
  public:
    static MenuPanel* create();
    // A list of items ended by nullptr.
    static MenuPanel* create(engine::MenuItem* item, ...);
    static MenuPanel* createWithItems(engine::MenuItem* item, va_list list);
    static MenuPanel* createWithArray(engine::Array* items);
    ~MenuPanel() override;

    void registerWithTouchDispatcher() override;
};
