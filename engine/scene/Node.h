// SPDX-License-Identifier: GPL-3.0-or-later
// The scene-graph node: transform, children in z-order, lifecycle, actions and schedules.
//
// Ownership: a parent retains its children; removing a child releases it. The scheduler and the
// action manager hold plain pointers and are purged in ~Node, and they retain a node for the
// length of a callback, so a node may remove itself (or its scene) from inside its own callback.
//
// Transform: local (0,0) is the bottom-left of the content; the anchor point (fractions of the
// content size) is the pivot that sits at `position` in the parent, and the pivot of scale and
// rotation (degrees, clockwise).
//
// Every setter of something drawn (transform, look, order, children) marks the node changed
// when the value really changes; a setter given the value it already holds marks nothing.
// The director then draws again only the pixels that changed: a change on a node that is not
// seen (invisible, off the window, under an opaque node) draws nothing at all.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Handlers.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    static Node* create();  // auto-released
    Node();
    ~Node() override;
    virtual bool init();

    // Transform ---------------------------------------------------------
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and menus stand with their bottom-left corner at `position` whatever their anchor
    // point (which stays the pivot of scale and rotation).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);  // both axes
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // the x scale, as when both are equal
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Look --------------------------------------------------------------
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Opacity does not cascade to children: a transparent sheet can carry visible children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    // Identity and tree -------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);  // reorders within the parent
    Node* getParent() const { return parent_; }
    // Children in drawing order: by z-order, ties in the order they were added.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    virtual void addChild(Node* child);  // z-order 0 (or the child's own), keeps its tag
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;  // first child with the tag, or null
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);

    // Geometry ----------------------------------------------------------
    Affine getNodeToParentTransform() const;
    Affine getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Rect getBoundingBox() const;  // content rectangle in the parent's space
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // Lifecycle (called by the engine) ----------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and schedules of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions -----------------------------------------------------------
    Action* runAction(Action* action);  // returns the action, null for null
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Schedules (paused while the node is not running) -----------------
    void scheduleUpdate();  // calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt);
    // Runs handler every `interval` seconds (0 = every frame), repeat + 1 times, after `delay`.
    void schedule(ScheduleHandler handler, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(ScheduleHandler handler, float delay);
    void unschedule(ScheduleHandler handler);
    void unscheduleAllSelectors();
    bool isScheduled(ScheduleHandler handler) const;
    template <class T>
    void schedule(void (T::*f)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        schedule(static_cast<ScheduleHandler>(f), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*f)(float), float delay) {
        scheduleOnce(static_cast<ScheduleHandler>(f), delay);
    }
    template <class T>
    void unschedule(void (T::*f)(float)) {
        unschedule(static_cast<ScheduleHandler>(f));
    }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Drawing -----------------------------------------------------------
    // Visits negative-z children, draws itself, then the rest, with the world transform.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    // Draws this node only; the default draws nothing.
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld);
    // Where draw() may change pixels (world coordinates); false when it draws nothing. A node
    // that overrides draw() says where here; one that does not is redrawn with the whole frame
    // whenever it changes.
    virtual bool getDrawnBox(const Affine& nodeToWorld, Rect& box) const;
    // Whether draw() paints every pixel of its box opaquely (so an upright box hides what lies
    // under it).
    virtual bool isOpaque() const { return false; }
    // Whether draw() copies a picture upright at another size: such a copy is drawn wholly or
    // not at all in a frame that draws only some rectangles.
    virtual bool isStretchedUpright(const Affine& nodeToWorld) const {
        (void)nodeToWorld;
        return false;
    }
    // Whether draw() costs the same however little of it is drawn (a picture turned by other
    // than right angles): it is then drawn once per frame, not once per changed rectangle.
    virtual bool isCostlyToClip(const Affine& nodeToWorld) const {
        (void)nodeToWorld;
        return false;
    }

    // What the last drawn frame showed of this node, kept by the director.
    struct DrawnRecord {
        Affine world;
        Rect box;
        bool drawn = false;
        bool layered = false;  // drawn into the director's kept layer, not over it
    };
    // Which nodes visit() draws: all, only those kept in the director's layer (the still
    // nodes under the moving ones), or only those drawn over that layer. Their children are
    // visited in any case.
    enum class DrawPass { All, Layer, OverLayer };

  protected:
    void insertChild(Node* child, int zOrder);
    void markTransformDirty() { transformDirty_ = true; }
    // Something this node draws changed: its pixels are drawn again in the next frame.
    void markFrameDirty();

  private:
    friend class Director;
    // Marks this node and every node under it changed (their drawing order moved).
    void markSubtreeChanged();
    // Hands what the last frame showed of this subtree to the director (it is gone now).
    void forgetDrawn();

    Vec2 position_;
    Vec2 markedPosition_;  // the position when it last marked the frame dirty
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool running_ = false;
    bool ignoreAnchorForPosition_ = false;
    bool updateScheduled_ = false;
    mutable bool transformDirty_ = true;
    mutable Affine transform_;
    bool lookChanged_ = false;
    bool drawsUndeclared_ = false;  // draw() drew while getDrawnBox said nothing
    DrawnRecord drawnRecord_;
    static DrawPass drawPass_;  // set by the director around its visits
};

}  // namespace engine
