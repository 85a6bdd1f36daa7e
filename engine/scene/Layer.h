// SPDX-License-Identifier: GPL-3.0-or-later
// A window-sized node that can receive touches.
//
// setTouchEnabled(true) calls registerWithTouchDispatcher() when the layer is running (or on
// entering); the default registers for multi-touch events (TouchMode::AllAtOnce), or as a targeted
// delegate with getTouchPriority()/isSwallowingTouches() in TouchMode::OneByOne. Subclasses may
// replace the step. setTouchEnabled(false) and onExit remove every registration of the layer,
// including targeted ones the game added directly.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node {
  public:
    static Layer* create();  // auto-released
    Layer();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    bool isSwallowingTouches() const { return swallowsTouches_; }
    virtual void registerWithTouchDispatcher();

    // Targeted (one touch at a time): return true from touchBegan to claim the touch.
    virtual bool touchBegan(Touch* touch, Event* event);
    virtual void touchMoved(Touch* touch, Event* event);
    virtual void touchEnded(Touch* touch, Event* event);
    virtual void touchCancelled(Touch* touch, Event* event);
    // Standard (multi-touch): the touches no targeted delegate swallowed.
    virtual void touchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void touchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void touchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void touchesCancelled(const std::vector<Touch*>& touches, Event* event);

    void onEnter() override;
    void onExit() override;

  private:
    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
};

}  // namespace engine
