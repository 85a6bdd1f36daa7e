// SPDX-License-Identifier: GPL-3.0-or-later
// A layer of menu items. It registers as a targeted touch delegate at priority -128 that
// swallows, ahead of every ordinary handler; a touch selects the item under the finger and
// activates it when lifted inside it. Where items overlap, the earlier item in the menu's
// order takes the tap, although later items draw on top.
//
// Like a layer it is window-sized with its origin at the bottom-left; by default it stands at
// the window's centre, so callers that give window positions place it at (0, 0).
#pragma once

#include <cstdarg>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Array;
class MenuItem;

class Menu : public Layer {
  public:
    static constexpr int kMenuTouchPriority = -128;

    static Menu* create();
    // A list of items ended by nullptr.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithItems(MenuItem* first, va_list rest);
    static Menu* createWithArray(Array* items);
    // Null entries are skipped (a button whose picture failed to load).
    static Menu* createWithList(const std::vector<MenuItem*>& items);
    bool init() override;
    virtual bool initWithArray(Array* items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Lays the items out left to right, centred on the menu's origin, `padding` apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

  protected:
    // The first enabled, visible item (in menu order) whose rectangle holds the touch.
    MenuItem* itemForTouch(Touch* touch) const;

  private:
    void select(MenuItem* item);
    void stopTracking();

    bool enabled_ = true;
    Ptr<MenuItem> selectedItem_;  // held: the item may leave the menu while pressed
    Ptr<Touch> tracked_;          // the touch being followed, null while waiting
};

}  // namespace engine
