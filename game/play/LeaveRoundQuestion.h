// SPDX-License-Identifier: GPL-3.0-or-later
// "Leave this round?": asked when a key or the switch reaches the play screen's back button,
// so one press too many never throws a round away. A big "Yes" leaves (the back button's own
// action), a big "No" (where the focus starts) closes the question. While it is open it takes
// every touch, so nothing behind it can be tapped; a finger on the back button itself never
// sees it.
#pragma once

#include <functional>

#include "engine/base/Color.h"
#include "engine/input/FocusProvider.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

class LeaveRoundQuestion : public engine::Layer, public engine::FocusProvider {
  public:
    static constexpr int kTouchPriority = -256;  // ahead of every menu (-128)

    static LeaveRoundQuestion* create(std::function<void()> onYes);
    bool init() override;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::Node* getYes() const { return yes; }
    engine::Node* getNo() const { return no; }

    // Keys, a controller, a switch ---------------------------------------------
    void collectFocusTargets(engine::FocusList& list) override;
    bool isFocusModal() const override { return true; }
    engine::Node* getFocusStart() const override;
    engine::Node* getFocusBackItem() const override;

  private:
    engine::LayerColor* makeButton(const char* text, const engine::Color4B& colour, float x,
                                   float y, float s);
    engine::Node* buttonAt(const engine::Vec2& point) const;

    std::function<void()> onYes;
    engine::LayerColor* yes = nullptr;  // children: kept alive by the node tree
    engine::LayerColor* no = nullptr;
    engine::Node* pressed = nullptr;  // the button a touch began on
};
