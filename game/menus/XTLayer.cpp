// SPDX-License-Identifier: GPL-3.0-or-later
// Gesture layer: taps, double taps, long taps and swipes of the first touch.
#include "game/menus/XTLayer.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"

// Compares where and when a touch began with where and when it ended, and reports at most one
// gesture for it. touchesBegan stores the start; touchesEnded tests for a swipe first, then a long
// tap, and otherwise counts a tap that tapHandler reports once the double-tap window closes. Each
// raw event is also passed on, first as a point and then as the touch list, and at the end of a
// touch this comes after any swipe or long-tap callback. touchesEnded relies on the start stored
// by the latest touchesBegan.
XTLayer::XTLayer() = default;

XTLayer::~XTLayer() = default;

// Whole seconds and the remainder are converted apart: 5,250,000 microseconds split into 5 and
// 250,000, giving 5 * 1000 + 250 = 5250.
int XTLayer::millisecondNow() {
    const int64_t micros = engine::Clock::nowMicroseconds();
    const int64_t seconds = micros / 1000000;
    const int64_t rest = micros % 1000000;
    // Truncated to int: only differences over one touch are used, and those survive wrapping.
    return static_cast<int>(static_cast<uint32_t>(seconds * 1000 + rest / 1000));
}

engine::Array* XTLayer::xtAllTouchextromSet(const std::vector<engine::Touch*>& touches) {
    engine::Array* array = engine::Array::create();
    for (engine::Touch* touch : touches) array->addObject(touch);
    return array;
}

engine::Vec2 XTLayer::pointOf(const std::vector<engine::Touch*>& touches) const {
    engine::Array* all = xtAllTouchextromSet(touches);
    auto* touch = static_cast<engine::Touch*>(all->objectAtIndex(0));
    if (!touch)
        return engine::Vec2();
    // Goes from view to GL coordinates, where y grows upwards, and then into this layer's own
    // space. The up and down test in touchesEnded depends on that direction of y.
    const engine::Vec2 world =
        engine::Director::getInstance()->convertToGL(touch->getLocationInView());
    return convertToNodeSpace(world);
}

void XTLayer::touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    touchMoved = false;
    touchStartTime = millisecondNow();
    touchStartPoint = pointOf(touches);
    xtTouchesBegan(touchStartPoint);
    xtTouchesBegan(touches, event);
}

void XTLayer::touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    touchMoved = true;
    touchMovedPoint = pointOf(touches);
    xtTouchesMoved(touchMovedPoint);
    xtTouchesMoved(touches, event);
}

void XTLayer::touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    // Unsigned difference: stays right when the millisecond counter wraps.
    const int duration = static_cast<int>(static_cast<uint32_t>(millisecondNow()) -
                                          static_cast<uint32_t>(touchStartTime));
    touchEndPoint = pointOf(touches);
    const float dx = touchStartPoint.x - touchEndPoint.x;
    const float dy = touchStartPoint.y - touchEndPoint.y;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Percentages in double precision: exactly 30 % must not pass for a little more.
    bool swiped = false;

    // The longer axis decides the direction. When both are equal, which includes no movement at
    // all, neither branch runs and the touch goes on to the tap tests.
    if (std::fabs(dx) > std::fabs(dy)) {
        if (std::fabs(double(dx) / win.width * 100.0) > swipeMinPercent &&
            float(duration) < swipeMaxMs) {
            // dx is start minus end, so a finger moving right gives a negative value. From x 100
            // to 500 in a window 1000 wide, dx is -400, which is 40 %; in 200 ms that is a swipe
            // right with distance 400 and speed 2 units per millisecond.
            swipeDirection = dx < 0 ? XTTouchDirectionRight : XTTouchDirectionLeft;
            const float distance = std::fabs(dx);
            xtSwipeGesture(swipeDirection, distance,
                           static_cast<float>(double(distance) / double(duration)));
            swiped = true;
        }
    } else if (std::fabs(dx) < std::fabs(dy)) {
        if (std::fabs(double(dy) / win.height * 100.0) > swipeMinPercent &&
            float(duration) < swipeMaxMs) {
            swipeDirection = dy < 0 ? XTTouchDirectionUp : XTTouchDirectionDown;
            const float distance = std::fabs(dy);
            xtSwipeGesture(swipeDirection, distance,
                           static_cast<float>(double(distance) / double(duration)));
            swiped = true;
        }
    }

    if (!swiped) {
        if (float(duration) >= longTapMinMs) {
            xtLongTapGesture(touchEndPoint);
        } else {
            // Only the first tap opens the window. Later taps just raise the count, so they do not
            // extend the time.
            if (tapCount == 0) {
                touchStartTime = millisecondNow();
                schedule(&XTLayer::tapHandler, doubleTapMs / 1000, 1, 0);
            }
            ++tapCount;
        }
    }
    xtTouchesEnded(touchEndPoint);
    xtTouchesEnded(touches, event);
}

void XTLayer::tapHandler(float) {
    // Stops the timer at its first call, so the repeat asked for in schedule() does not close a
    // later window early.
    unschedule(&XTLayer::tapHandler);
    if (tapCount == 1) {
        // The count is cleared before the callback runs, so the callback already sees the layer
        // ready for a new first tap.
        tapCount = 0;
        if (!touchMoved)
            xtTapGesture(touchEndPoint);
    } else if (tapCount == 2) {
        tapCount = 0;
        xtDoubleTapGesture(touchEndPoint);
    } else {
        tapCount = 0;
    }
}

// Empty defaults let a subclass override just the gestures it wants. The touch and point versions
// share a name, so overriding one hides the other for calls made through the subclass type; the
// calls from the handlers above still reach both.
void XTLayer::xtTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
void XTLayer::xtTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
void XTLayer::xtTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
void XTLayer::xtTouchesBegan(engine::Vec2) {}
void XTLayer::xtTouchesMoved(engine::Vec2) {}
void XTLayer::xtTouchesEnded(engine::Vec2) {}
void XTLayer::xtTapGesture(engine::Vec2) {}
void XTLayer::xtDoubleTapGesture(engine::Vec2) {}
void XTLayer::xtLongTapGesture(engine::Vec2) {}
void XTLayer::xtSwipeGesture(XTTouchDirection, float, float) {}
