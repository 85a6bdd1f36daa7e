// SPDX-License-Identifier: GPL-3.0-or-later
// A layer base that turns the multi-touch events of its first touch into taps, double taps,
// long taps and swipes, and passes the raw events on. Every callback does nothing by default.
//
// States: between touches tapCount is 0 and no tapHandler is scheduled. A touch that is no
// swipe and ends before longTapMinMs opens a double-tap window of doubleTapMs (0.25 s) from its
// end; tapHandler closes the window and reports a tap (1, unless the touch moved), a double
// tap (2) or nothing (more). Swipes and long taps are reported at once when the touch ends.
#pragma once

#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

enum XTTouchDirection {
    XTTouchDirectionRight = 0,
    XTTouchDirectionLeft = 1,
    XTTouchDirectionDown = 2,
    XTTouchDirectionUp = 3,
};

class XTLayer : public engine::Layer {
  public:
    XTLayer();
    ~XTLayer() override;

    void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    virtual void xtTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesBegan(engine::Vec2 position);
    virtual void xtTouchesMoved(engine::Vec2 position);
    virtual void xtTouchesEnded(engine::Vec2 position);
    virtual void xtTapGesture(engine::Vec2 position);
    virtual void xtDoubleTapGesture(engine::Vec2 position);
    virtual void xtLongTapGesture(engine::Vec2 position);
    virtual void xtSwipeGesture(XTTouchDirection direction, float distance, float speed);

    // Wall-clock milliseconds (seconds * 1000 + microseconds / 1000); only differences count.
    static int millisecondNow();
    // An auto-released array of the set's touches, in order.
    static engine::Array* xtAllTouchextromSet(const std::vector<engine::Touch*>& touches);
    void tapHandler(float sender);

  protected:
    XTTouchDirection swipeDirection = XTTouchDirectionRight;
    float swipeMinPercent = 30;
    float swipeMaxMs = 500;
    float longTapMinMs = 2000;
    float doubleTapMs = 250;
    engine::Vec2 touchStartPoint;
    engine::Vec2 touchMovedPoint;
    engine::Vec2 touchEndPoint;
    bool touchMoved = false;
    int touchStartTime = 0;
    int tapCount = 0;

  private:
    engine::Vec2 pointOf(const std::vector<engine::Touch*>& touches) const;
};
