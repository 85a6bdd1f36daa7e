// SPDX-License-Identifier: GPL-3.0-or-later
// Layers: window-sized nodes with a touch switch.
//
// The switch registers through the replaceable registerWithTouchDispatcher() while the layer
// is running; switching off or leaving the stage removes every registration of the layer,
// including targeted ones the game made directly, so a switched-off layer takes no taps.
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

namespace {

TouchDispatcher* dispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}

}  // namespace

Layer* Layer::create() {
    Layer* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

Layer::Layer() {
    // The corner stands at the position; the centre stays the pivot of scale and rotation.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
}

Layer::~Layer() = default;

bool Layer::init() {
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// Touch switch ----------------------------------------------------------

void Layer::setTouchEnabled(bool enabled) {
    if (!enabled) {
        touchEnabled_ = false;
        // The dispatcher may hold the last reference; not when called from a destructor.
        Ptr<Layer> self(getReferenceCount() > 0 ? this : nullptr);
        if (TouchDispatcher* d = dispatcher())
            d->removeDelegate(this);
        return;
    }
    if (touchEnabled_)
        return;
    touchEnabled_ = true;
    if (isRunning())
        registerWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* d = dispatcher();
    if (!d)
        return;
    if (touchMode_ == TouchMode::OneByOne) {
        d->addTargetedDelegate(
            this, touchPriority_,
            swallowsTouches_ ? TouchSwallowing::Swallow : TouchSwallowing::PassOn);
    } else {
        d->addStandardDelegate(this, 0);
    }
}

// Default handlers: take nothing -------------------------------------------

bool Layer::touchBegan(Touch*, Event*) {
    return false;
}
void Layer::touchMoved(Touch*, Event*) {}
void Layer::touchEnded(Touch*, Event*) {}
void Layer::touchCancelled(Touch*, Event*) {}
void Layer::touchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::touchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::touchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::touchesCancelled(const std::vector<Touch*>&, Event*) {}

// Lifecycle -------------------------------------------------------------

void Layer::onEnter() {
    // Before the children enter: at equal priority the children, registered later, are
    // served first.
    if (touchEnabled_)
        registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    if (TouchDispatcher* d = dispatcher())
        d->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
