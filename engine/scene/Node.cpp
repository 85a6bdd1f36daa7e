// SPDX-License-Identifier: GPL-3.0-or-later
// Scene-graph node.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// Moves smaller than this since the last drawn mark wait (see setPosition).
constexpr float kSubpixel = 1.0f / 128;

// Both helpers ask the director anew on each call, so a node stores no pointer to the scheduler or
// the action manager.
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

}  // namespace

// The caller gets a node it does not own: retain it or add it to a parent to keep it past the
// auto-release.
Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() = default;

Node::~Node() {
    // Schedules and actions keep plain pointers: drop them before the memory goes.
    scheduler()->unscheduleAllForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
    // A child that something else still retains outlives this node, so its parent pointer is
    // cleared before the release; otherwise it would point at freed memory. Children get neither
    // onExit nor cleanup here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

bool Node::init() {
    return true;
}

// Transform -------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    if (position == position_)
        return;
    position_ = position;
    // Set even when the move is too small to mark a frame, so transforms and coordinate
    // conversions use the exact position at once.
    transformDirty_ = true;
    // Rows easing to rest creep the last fractions of a pixel for seconds (a quarter of the
    // gap a frame): such steps are drawn once they add up to something, or once they stop.
    // (A NaN is a change.)
    const float dx = std::fabs(position.x - markedPosition_.x);
    // Measured from the last marked position, not the previous one, so small steps add up. With
    // marks at 1/128 (about 0.0078) and steps of 0.003 from 10, the moves to 10.003 and 10.006
    // wait, and 10.009 marks and becomes the new reference.
    const float dy = std::fabs(position.y - markedPosition_.y);
    // Written as "not less than" because a comparison with NaN is false: the negation then turns
    // it into a mark, where a plain >= would let it wait.
    if (!(dx < kSubpixel) || !(dy < kSubpixel)) {
        markedPosition_ = position;
        markFrameDirty();
    } else {
        Director::getInstance()->markSubpixelMotion();
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchorPoint_)
        return;
    anchorPoint_ = anchor;
    transformDirty_ = true;
    markFrameDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorForPosition_)
        return;
    ignoreAnchorForPosition_ = ignore;
    transformDirty_ = true;
    markFrameDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_)
        return;
    contentSize_ = size;
    // The anchor is a fraction of the size, so a new size moves the pivot in points and the cached
    // matrix no longer fits.
    transformDirty_ = true;
    markFrameDirty();
}

void Node::setScale(float scale) {
    // Both axes must match before returning: after setScaleX(2) and setScaleY(1), setScale(2)
    // still has to change y.
    if (scale == scaleX_ && scale == scaleY_)
        return;
    scaleX_ = scaleY_ = scale;
    transformDirty_ = true;
    markFrameDirty();
}

void Node::setScaleX(float scaleX) {
    if (scaleX == scaleX_)
        return;
    scaleX_ = scaleX;
    transformDirty_ = true;
    markFrameDirty();
}

void Node::setScaleY(float scaleY) {
    if (scaleY == scaleY_)
        return;
    scaleY_ = scaleY;
    transformDirty_ = true;
    markFrameDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    transformDirty_ = true;
    markFrameDirty();
}

// Look ------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    markFrameDirty();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    markFrameDirty();
}

void Node::setColor(const Color3B& color) {
    if (color == color_)
        return;
    color_ = color;
    markFrameDirty();
}

// The flag tells which node changed and the call tells the director that there is something to
// look at; a setter needs both, and calls this only after storing its new value.
void Node::markFrameDirty() {
    lookChanged_ = true;
    Director::getInstance()->markNodeChanged();
}

void Node::markSubtreeChanged() {
    lookChanged_ = true;
    for (Node* child : children_) child->markSubtreeChanged();
    Director::getInstance()->markNodeChanged();
}

// Clearing the flag keeps a second call from handing over the same box twice. The walk goes on
// below a node that was not drawn, since its children are drawn independently of it.
void Node::forgetDrawn() {
    if (drawnRecord_.drawn)
        Director::getInstance()->addRemovedBox(drawnRecord_.box);
    drawnRecord_.drawn = false;
    for (Node* child : children_) child->forgetDrawn();
}

// Geometry --------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
    // The matrix is rebuilt only on the first request after a change, so any code that alters one
    // of its inputs must set transformDirty_ or callers keep getting the old one.
    if (!transformDirty_)
        return transform_;
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        const float radians = rotation_ * kDegreesToRadians;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    // Clockwise rotation in a y-up space, after scaling about the anchor.
    const float a = cosR * scaleX_;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) goes
    // to (0, -1): right turns to down, which is clockwise with y up.
    const float b = -sinR * scaleX_;
    const float c = sinR * scaleY_;
    const float d = cosR * scaleY_;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 pivot = position_;
    // Moves the pivot so that the unscaled corner lands on the position. For a 100 x 50 node at
    // (10, 20) with anchor (0.5, 0.5), the pivot becomes (60, 45) and the offset at scale 1 is (60
    // - 50, 45 - 25) = (10, 20). At scale 2 the node grows about (60, 45), so its corner moves to
    // (-40, -5).
    if (ignoreAnchorForPosition_)
        pivot = pivot + anchor;
    transform_ = Affine::make(a, b, c, d, pivot.x - (a * anchor.x + c * anchor.y),
                              pivot.y - (b * anchor.x + d * anchor.y));
    transformDirty_ = false;
    return transform_;
}

// Applies the node's own matrix first and then each ancestor's up to the root, the same order
// visit() uses on its way down. Only the local matrices are cached, so each call walks the whole
// parent chain.
Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = t.concat(p->getNodeToParentTransform());
    }
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// Tree ------------------------------------------------------------------

void Node::setZOrder(int z) {
    // With a parent, the sibling list must be re-sorted along with the value, so the parent does
    // both. Without one the value just waits for addChild(child) to use it.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

// Both short forms end in the three-argument overload, which checks for null and logs it; the
// tests here only avoid reading through a null pointer.
void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_ || child == this) {
        log("Node::addChild: child already has a parent; ignored");
        return;
    }
    // The parent's own reference, given back in removeChild or in the destructor.
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    child->markFrameDirty();
    // Under a running parent the child has missed the parent's onEnter, so it enters now.
    // Otherwise it enters later, together with the parent.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Needs children_ already sorted by z, and keeps it so. With z values -1, 0, 0, 2, a new child of
// z 0 goes in at index 3, before the 2. It neither retains the child nor sets its parent.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    // After every child of the same or lower z: ties keep the order of arrival.
    auto it = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(it, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child)
        return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    // Keep it alive through its own exit handling, which may touch the tree.
    Ptr<Node> keep(child);
    // Exit and cleanup run while the child is still linked, so their handlers can still reach the
    // parent. Without cleanup, the child's actions and schedules stay registered, paused by
    // onExit, and resume if it is added to a running parent again.
    if (running_)
        child->onExit();
    if (cleanupChild)
        child->cleanup();
    // Those handlers may have added or removed siblings, which invalidates the earlier iterator,
    // so the child is looked up again.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        children_.erase(it);
    child->parent_ = nullptr;
    child->forgetDrawn();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanupChild);
}

// Runs until the list is empty, so children added by an exit handler go too. Taking the last one
// first means erasing shifts no siblings.
void Node::removeAllChildren(bool cleanupChild) {
    while (!children_.empty()) removeChild(children_.back(), cleanupChild);
}

void Node::removeFromParentAndCleanup(bool cleanupNode) {
    if (parent_)
        parent_->removeChild(this, cleanupNode);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    const auto oldIndex = it - children_.begin();
    const int oldZ = child->zOrder_;
    // The erase and insert only move the pointer; the parent's reference is kept throughout.
    children_.erase(it);
    insertChild(child, zOrder);
    // Same z and the same place among its siblings: nothing is drawn differently.
    const auto newIndex = std::find(children_.begin(), children_.end(), child) - children_.begin();
    // The same z can still change the order, because the child goes behind its ties: with A, B, C
    // all at 0, reordering A to 0 gives B, C, A and marks A's subtree, while C stays last and
    // marks nothing.
    if (newIndex != oldIndex || zOrder != oldZ)
        child->markSubtreeChanged();
}

// Lifecycle -------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited: a child added from inside one of their onEnter calls is
    // then entered by addChild itself.
    running_ = true;
    resumeSchedulerAndActions();
    // By index: a child's onEnter may add children.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        // Skips children that addChild has already entered during this loop, which would otherwise
        // enter twice.
        if (!child->running_)
            child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnterTransitionDidFinish();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (child->running_)
            child->onExit();
    }
}

// Works whether or not the node is running, and drops actions and schedules for good, where onExit
// only pauses them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// Actions ---------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // An action given to a node that is not running starts paused; onEnter resumes it.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action)
        actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// Schedules -------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduler()->scheduleUpdate(this, !running_);
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::schedule(ScheduleHandler handler, float interval, unsigned repeat, float delay) {
    if (!handler)
        return;
    scheduler()->schedule(this, handler, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(ScheduleHandler handler, float delay) {
    // Interval 0 and repeat 0 make one run, since a handler runs repeat + 1 times.
    schedule(handler, 0, 0, delay);
}

void Node::unschedule(ScheduleHandler handler) {
    scheduler()->unschedule(this, handler);
}

void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
    updateScheduled_ = false;
}

bool Node::isScheduled(ScheduleHandler handler) const {
    return scheduler()->isScheduled(this, handler);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// Drawing ---------------------------------------------------------------

Node::DrawPass Node::drawPass_ = Node::DrawPass::All;

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    // An invisible node hides its whole subtree, as the children are reached only from here.
    if (!visible_)
        return;
    const Affine world = getNodeToParentTransform().concat(parentToWorld);
    size_t i = 0;
    // The children are sorted by z, so the negative ones come first and the loop can stop at the
    // first other one. The index is kept for the last loop, which draws the rest above this node.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, world);
    }
    // A box off the target (or the clip) draws nothing; its children may still be on it. A
    // node that says it draws nothing is kept to its content box.
    Rect box;
    const bool declared = getDrawnBox(world, box);
    if (!declared)
        box = world.apply(Rect(0, 0, contentSize_.width, contentSize_.height));
    // The Layer pass takes nodes whose record says layered, and the OverLayer pass takes those
    // whose record does not, so between them the two passes cover each node once.
    const bool inPass =
        drawPass_ == DrawPass::All || drawnRecord_.layered == (drawPass_ == DrawPass::Layer);
    if (inPass && (!renderer.isCulling() || !renderer.isOutsideTarget(box))) {
        // A rise in the quad count across draw() shows that a node drew although getDrawnBox
        // returned false. The flag records this, and nothing in visit() clears it again.
        const int quads = renderer.getQuadCount();
        draw(renderer, world);
        if (!declared && renderer.getQuadCount() != quads)
            drawsUndeclared_ = true;
    }
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const Affine&) {}

bool Node::getDrawnBox(const Affine&, Rect&) const {
    return false;
}

}  // namespace engine
