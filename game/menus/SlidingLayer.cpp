// SPDX-License-Identifier: GPL-3.0-or-later
// Sliding rows: drag, glide and ease back.
#include "game/menus/SlidingLayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "game/app/Globals.h"

namespace {

// How far a finger meant to tap wanders before it lifts, on a 1024 x 768 window.
constexpr float kTouchSlopDesign = 10;

}  // namespace

// Moves a strip of children with the finger, lets it glide on release and eases it back when it
// has left its limits. The touch handlers set the position directly and mark the drag; update()
// measures the drag's speed each frame and, once the finger is up, moves the strip by velocity as
// easeState tells it. addChildWithSize() stacks children downwards and grows the content, and
// revealRect() jumps to a given box. create() returns an autoreleased layer, or nullptr when
// initialising fails.
SlidingLayer* SlidingLayer::create(SlideDirection direction, const engine::Size& size,
                                   const engine::Rect& rect, const engine::Color4B& colour) {
    SlidingLayer* layer = new SlidingLayer();
    if (layer->initSlidingLayer(direction, size, rect, colour)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SlidingLayer::~SlidingLayer() = default;

bool SlidingLayer::initSlidingLayer(SlideDirection dir, const engine::Size& size,
                                    const engine::Rect& rect, const engine::Color4B& colour) {
    if (!initWithColor(colour))
        return false;
    direction = dir;
    setContentSize(size);
    isDragging = false;
    lastPosition = 0;
    velocity = 0;
    easeState = EaseIdle;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The limits are the whole window; rect supplies just the margins and the starting position.
    boundsRect = engine::Rect(0, 0, win.width, win.height);
    // The slop grows with the window: 10 on 1024 x 768, 20 on 2048 x 1536.
    touchSlop = kTouchSlopDesign * std::min(win.width / 1024, win.height / 768);
    childCount = 0;
    topMargin = static_cast<float>(double(rect.size.height) * 0.025);
    sideMargin = static_cast<float>(double(rect.size.width) * 0.04);
    if (direction == SlideVertical) {
        // Puts the content's top edge at the window's top: content 2000 high in a 768 window
        // starts at y -1232. The content size must be set before this.
        setPosition(rect.origin.x, boundsRect.size.height - getContentSize().height);
    } else {
        setPosition(rect.origin.x, rect.origin.y);
    }
    scheduleUpdate();
    return true;
}

void SlidingLayer::onEnter() {
    LayerColor::onEnter();
}

void SlidingLayer::onEnterTransitionDidFinish() {
    LayerColor::onEnterTransitionDidFinish();
}

void SlidingLayer::onExit() {
    LayerColor::onExit();
}

void SlidingLayer::registerWithTouchDispatcher() {
    // Does not swallow: the level buttons on the row still get the same touch.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, 0, engine::TouchSwallowing::PassOn);
}

// Puts the node below the earlier children, growing the content when it no longer fits. With a
// height of 768, a margin of 19.2 and two nodes 400 high, the first is centred at 548.8. The
// second needs 838.4, so the content grows by 70.4, the first moves up to 619.2 and the second
// lands at 219.2.
void SlidingLayer::addChildWithSize(engine::Node* node, const engine::Size& size, int alignment) {
    if (!node)
        return;
    easeState = EaseIdle;
    double before = 0;
    // Earlier children count with their own content size, not the size they were added with, so
    // the two should agree or later rows overlap or leave gaps.
    for (int tag = 0; tag < childCount; ++tag) {
        if (engine::Node* child = getChildByTag(tag))
            before += child->getContentSize().height;
    }
    const engine::Size content = getContentSize();
    const double needed = 2.0 * topMargin + size.height + before;
    if (content.height < needed) {
        const float raise = static_cast<float>(needed - content.height);
        setContentSize(engine::Size(content.width, static_cast<float>(needed)));
        for (int tag = 0; tag < childCount; ++tag) {
            if (engine::Node* child = getChildByTag(tag)) {
                // Positions count from the bottom, so when the content grows the earlier children
                // must rise by the same amount to keep their distance from the top.
                child->setPositionY(child->getPositionY() + raise);
            }
        }
    }
    const engine::Size grown = getContentSize();
    // The middle of the new node's slot.
    const float y =
        static_cast<float>((double(grown.height) - topMargin) - 0.5 * size.height - before);
    switch (alignment) {
        case AlignCenter:
            node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            node->setPosition(grown.width * 0.5f, y);
            break;
        case AlignLeft:
            node->setAnchorPoint(engine::Vec2(0, 0.5f));
            node->setPosition(sideMargin, y);
            break;
        case AlignRight:
            node->setAnchorPoint(engine::Vec2(1, 0.5f));
            node->setPosition(grown.width - sideMargin, y);
            break;
        case AlignTop:
            node->setAnchorPoint(engine::Vec2(0.5f, 1));
            node->setPosition(grown.width * 0.5f, y);
            break;
        case AlignBottom:
            node->setAnchorPoint(engine::Vec2(0.5f, 0));
            node->setPosition(grown.width * 0.5f, y);
            break;
        default:
            break;  // keeps the node's own anchor point and position
    }
    // The running number as tag is what the loops above rely on to find the children again.
    addChild(node, 0, childCount);
    ++childCount;
    // Lines the top up with the window again, which undoes any vertical scrolling done before.
    setPositionY(boundsRect.size.height - grown.height);
    // Touches are switched on here and not at init, so a strip without children takes none.
    setTouchEnabled(true);
}

// Does not round: it cuts a speed below 0.1 either way to zero and also ends the easing. A glide
// starting at 10 gets there after 113 frames of the 0.96 slowdown in update(). Exactly 0 passes
// through and leaves easeState alone.
float SlidingLayer::round(float value) {
    const double v = value;
    if ((v > 0 && v < 0.1) || (v < 0 && v > -0.1)) {
        easeState = EaseIdle;
        return 0;
    }
    return value;
}

// Shifts the strip just far enough to bring the box, given in window coordinates, inside the
// window with a margin. On a 1024 wide window the margin is 20, so a box from 1000 to 1100 moves
// the strip by 1004 - 1100 = -96. A box too big for the window is lined up by its low edge, which
// is tested first.
void SlidingLayer::revealRect(const engine::Rect& box) {
    const bool horizontal = direction == SlideHorizontal;
    const float margin = 2 * touchSlop;
    const float low = horizontal ? boundsRect.getMinX() : boundsRect.getMinY();
    const float span = horizontal ? boundsRect.size.width : boundsRect.size.height;
    const float boxLow = horizontal ? box.getMinX() : box.getMinY();
    const float boxHigh = horizontal ? box.getMaxX() : box.getMaxY();
    float shift = 0;
    if (boxLow < low + margin)
        shift = low + margin - boxLow;
    else if (boxHigh > low + span - margin)
        shift = low + span - margin - boxHigh;
    const engine::Vec2 p = getPosition();
    const float extent = horizontal ? getContentSize().width : getContentSize().height;
    // The content keeps covering the bounds (or, when shorter, stays inside them).
    const float a = low + span - extent, b = low;
    float to = (horizontal ? p.x : p.y) + shift;
    // a and b change order when the content is shorter than the window, so the clamp sorts them
    // first.
    to = std::max(std::min(a, b), std::min(std::max(a, b), to));
    // Stops any glide or easing, which would otherwise carry the box away again in the next frame.
    velocity = 0;
    easeState = EaseIdle;
    setPosition(horizontal ? engine::Vec2(to, p.y) : engine::Vec2(p.x, to));
}

// Touches ---------------------------------------------------------------

bool SlidingLayer::touchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    touchStart = location;
    if (boundsRect.containsPoint(location))
        lastTouch = location;
    // A drag's first frame must measure from here, not from the last drag's end.
    lastPosition = direction == SlideHorizontal ? getPositionX() : getPositionY();
    return true;
}

void SlidingLayer::touchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    // Once a drag has begun, coming back close to the start does not turn it into a tap again. As
    // lastTouch still holds the start, the first dragged step covers the whole way: a finger 12
    // units off moves the strip by 12 at once.
    if (!isDragging && location.distance(touchStart) <= touchSlop)
        return;  // still a tap; lastTouch stays where the finger went down
    isDragging = true;
    const engine::Vec2 p = getPosition();
    if (direction == SlideHorizontal) {
        setPosition(p.x + location.x - lastTouch.x, p.y);
    } else {
        setPosition(p.x, p.y + location.y - lastTouch.y);
    }
    lastTouch = location;
    TAG_IS_TOUCH_ENABLED = 2;
}

void SlidingLayer::touchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 end = touch->getLocation();
    engine::log("%f %f  and %f %f", touchStart.x, touchStart.y, end.x, end.y);
    // The velocity last measured by update() is kept, and becomes the glide.
    isDragging = false;
}

void SlidingLayer::touchCancelled(engine::Touch*, engine::Event*) {
    // A cancelled drag ends like a release; otherwise the row would stay frozen mid-drag.
    isDragging = false;
}

// Frame -----------------------------------------------------------------

void SlidingLayer::update(float) {
    // The elapsed time is ignored, so velocity is in units per frame and the factors below work
    // per frame too.
    engine::Vec2 p = getPosition();
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    const float bx = boundsRect.origin.x;
    const float by = boundsRect.origin.y;
    const float bw = boundsRect.size.width;
    const float bh = boundsRect.size.height;
    const float left = p.x;
    const float right = p.x + w;
    const float bottom = p.y;
    const float top = p.y + h;
    const float topLimit = by + bh;
    // The highest place the bottom edge may rest. Content 500 high in a 768 window gives 268,
    // which keeps its top at the window's top; taller content gives the window's bottom.
    const float bottomLimit = h < bh ? bh - h : by;
    const float rightLimit = bw + bx;

    velocity = round(velocity);

    if (isDragging) {
        if (direction == SlideHorizontal) {
            if (left <= bx || right >= rightLimit)
                easeState = EaseIdle;
            if (easeState != EaseIdle)
                return;
            // Half of the last frame's movement becomes the speed, so 20 units dragged leave a
            // glide of 10.
            velocity = (p.x - lastPosition) * 0.5f;
            lastPosition = p.x;
        } else {
            if (bottom <= bottomLimit || top >= topLimit)
                easeState = EaseIdle;
            if (easeState != EaseIdle)
                return;
            velocity = (p.y - lastPosition) * 0.5f;
            lastPosition = p.y;
        }
        return;
    }

    if (direction == SlideHorizontal) {
        if (w >= bw) {
            // The state test makes the speed drop to zero once, on entering the easing, and not in
            // each frame of it.
            if (left > bx && easeState != EaseLeft) {
                easeState = EaseLeft;
                velocity = 0;
            } else if (right < rightLimit && easeState != EaseRight) {
                easeState = EaseRight;
                velocity = 0;
            }
        } else {
            // Narrower than the window: come to rest inside it.
            if (left < bx && easeState != EaseRight) {
                easeState = EaseRight;
                velocity = 0;
            } else if (right > rightLimit && easeState != EaseLeft) {
                easeState = EaseLeft;
                velocity = 0;
            }
        }
    } else {
        // Short content is judged by its top edge and tall content by its bottom, as tall content
        // normally reaches beyond the window's top.
        const bool aboveLimit = h < bh ? top > topLimit : bottom > bottomLimit;
        if (aboveLimit && easeState != EaseDown) {
            easeState = EaseDown;
            velocity = 0;
        } else if (top < topLimit && easeState != EaseUp) {
            easeState = EaseUp;
            velocity = 0;
        }
    }

    // For a narrow strip the edges swap roles: easing right brings its left edge to the window's
    // left, where a wide strip would bring its right edge to the window's right.
    const bool narrow = direction == SlideHorizontal && w < bw;
    switch (easeState) {
        case EaseRight:
            if (narrow) {
                if (velocity >= 0)
                    velocity = (bx - left) * 0.25f;
            } else if (velocity >= 0) {
                velocity = (rightLimit - right) * 0.25f;
            }
            break;
        case EaseLeft:
            if (narrow) {
                if (velocity <= 0)
                    velocity = (rightLimit - right) * 0.25f;
            } else if (velocity <= 0) {
                // A quarter of the remaining gap per frame, so the strip slows as it arrives: with
                // left at 80 the steps are -20, then -15 from 60, and so on.
                velocity = (bx - left) * 0.25f;
            }
            break;
        case EaseUp:
            if (velocity >= 0)
                velocity = (topLimit - top) * 0.25f;
            break;
        case EaseDown:
            if (velocity <= 0)
                velocity = (bottomLimit - bottom) * 0.25f;
            break;
        default:
            velocity *= 0.96f;
            break;
    }
    // Not reached during a drag, so the 2 set by touchMoved() lasts until the first frame after
    // the finger lifts.
    TAG_IS_TOUCH_ENABLED = 1;

    if (direction == SlideHorizontal) {
        p.x += velocity;
    } else {
        p.y += velocity;
    }
    setPosition(p);
}
