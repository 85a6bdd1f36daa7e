// SPDX-License-Identifier: GPL-3.0-or-later
// A colour layer that stacks the children given to it, follows a drag along one axis, glides
// with decaying speed after release and eases back when an edge was pulled inside its bounds.
//
// States (easeState and isDragging):
//   Idle     EaseIdle, speed 0: at rest.
//   Dragging isDragging: the layer follows the finger (touch handlers); each frame records half
//            the last frame's displacement as the release speed (update).
//   Gliding  EaseIdle, speed >= 0.1: after release, losing 4 % per frame (update), until round()
//            drops the speed under 0.1 or an edge crosses into the bounds.
//   Easing   EaseLeft/EaseRight/EaseUp/EaseDown: a quarter of the remaining gap per frame.
// Motion is counted per frame, not per second. TAG_IS_TOUCH_ENABLED is 2 while a finger moves
// the layer and 1 after every frame without a drag.
// Touch slop: a finger that stays within getTouchSlop() of where it went down is still a tap (a
// real finger always wobbles a little); once it passes, the drag starts and the layer catches up
// with the whole distance, so it still moves exactly as far as the finger.
#pragma once

#include "engine/scene/LayerColor.h"

enum SlideDirection { SlideVertical = 0, SlideHorizontal = 1 };

enum Alignment { AlignCenter = 0, AlignLeft = 1, AlignRight = 2, AlignTop = 3, AlignBottom = 4 };

enum EaseState { EaseIdle = 0, EaseDown = 1, EaseUp = -1, EaseLeft = 2, EaseRight = 3 };

class SlidingLayer : public engine::LayerColor {
  public:
    static SlidingLayer* create(SlideDirection direction, const engine::Size& size,
                                const engine::Rect& rect, const engine::Color4B& colour);
    ~SlidingLayer() override;

    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void registerWithTouchDispatcher() override;

    virtual bool initSlidingLayer(SlideDirection direction, const engine::Size& size,
                                  const engine::Rect& rect, const engine::Color4B& colour);
    void addChildWithSize(engine::Node* node, const engine::Size& size, int alignment);
    float round(float value);

    // Read-only views for tests and the screens.
    bool getIsDragging() const { return isDragging; }
    float getVelocity() const { return velocity; }
    int getEaseState() const { return easeState; }
    const engine::Rect& getBoundsRect() const { return boundsRect; }
    float getTouchSlop() const { return touchSlop; }
    // Moves the layer along its axis, at once, so that `box` (window coordinates, a child's)
    // lies inside the bounds with a small margin, as far as the content can go; any glide or
    // easing stops. For the keys, which cannot drag.
    void revealRect(const engine::Rect& box);

  private:
    engine::Vec2 touchStart;
    SlideDirection direction = SlideVertical;
    engine::Rect boundsRect;
    int easeState = EaseIdle;
    bool isDragging = false;
    engine::Vec2 lastTouch;
    float lastPosition = 0;
    float velocity = 0;
    int childCount = 0;
    float topMargin = 0;
    float sideMargin = 0;
    float touchSlop = 0;  // window units, scaled with the window like the rows
};
