// SPDX-License-Identifier: GPL-3.0-or-later
// The director: scene swaps, the frame, drawing.
#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/FrameDamage.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/View.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes freed during exit still unschedule themselves through it.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), dispatcher_(std::make_unique<TouchDispatcher>()) {}

// Surface -----------------------------------------------------------------

void Director::setView(View* view) {
    if (view == view_)
        return;
    view_ = view;
    markFrameDirty();
}

Size Director::getWinSize() const {
    if (view_)
        return view_->getFrameSize();
    if (renderer_)
        return renderer_->getOutputSize();
    return Size();
}

Vec2 Director::convertToGL(const Vec2& inView) const {
    return Vec2(inView.x, getWinSize().height - inView.y);
}

void Director::setRenderer(Renderer* renderer) {
    if (renderer_ == renderer)
        return;
    renderer_ = renderer;
    TextureCache::shared().setRenderer(renderer);
    markFrameDirty();
}

void Director::restoreDrawingState() {
    if (renderer_)
        renderer_->reloadTextures();
    markFrameDirty();
}

ActionManager* Director::getActionManager() const {
    return &scheduler_->getActionManager();
}

void Director::setClearColor(const Color4B& color) {
    if (color == Color4B(clear_[0], clear_[1], clear_[2], clear_[3]))
        return;
    markFrameDirty();
    clear_[0] = color.r;
    clear_[1] = color.g;
    clear_[2] = color.b;
    clear_[3] = color.a;
}

// Scenes --------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
    animating_ = true;
}

void Director::setOverlay(Node* overlay) {
    swapOverlay(overlay_, overlay);
}

void Director::setHostOverlay(Node* overlay) {
    swapOverlay(hostOverlay_, overlay);
}

void Director::swapOverlay(Ptr<Node>& slot, Node* overlay) {
    if (slot == overlay)
        return;
    Ptr<Node> old = std::move(slot);
    if (old)
        old->onExit();
    slot = overlay;
    getInstance()->markFrameDirty();
    if (slot)
        slot->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    if (next_ && next_ != scene)
        dropPendingScene();
    next_ = scene;
}

void Director::dropPendingScene() {
    // A scene replaced before it ever ran gets no exit handling, yet its layers may have
    // registered for touches while they were built; a registration left behind would keep
    // the screen alive and let it swallow touches meant for the one that does run.
    Ptr<Scene> dropped = std::move(next_);
    dropped->cleanup();
    unregisterLayers(dropped.get());
}

void Director::unregisterLayers(Node* node) {
    if (auto* layer = dynamic_cast<Layer*>(node))
        dispatcher_->removeDelegate(layer);
    for (Node* child : node->getChildren()) unregisterLayers(child);
}

void Director::swapScene() {
    Ptr<Scene> incoming = std::move(next_);
    Ptr<Scene> outgoing = std::move(running_);
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    running_ = incoming;
    markFrameDirty();
    outgoing.reset();  // freed here unless something else holds it
    // Pictures only the old screen used go with it: memory stays flat however many screens
    // a child walks through (the next visit decodes them again).
    TextureCache::shared().removeUnusedTextures();
#ifdef __GLIBC__
    // Hand the freed pictures' pages back: both screens were alive for a moment.
    malloc_trim(0);
#endif
    if (running_) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

// Frame ---------------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (animating_) {
        // Input arrives between frames, straight from the host into the dispatcher.

        // Update ----------------------------------------
        // A scene swapped in may ask for another; only one swap per frame.
        if (next_)
            swapScene();
        scheduler_->update(dt);
        // The overlay follows what the scene did; not work of its own (FocusRing).
        if (overlay_)
            overlay_->update(dt);

        // Draw ------------------------------------------
        // Only when something seen changed: the last frame is still on the screen otherwise.
        const bool settled = subpixelPending_ && !subpixelThisFrame_;
        const bool whole = frameDirty_ || drawPolicy_ == DrawPolicy::EveryFrame;
        const unsigned long drawn = drawnFrames_;
        if (drawingEnabled_ && (whole || settled || nodesChanged_ || !removedBoxes_.empty()))
            drawFrame(whole ? FrameKind::Whole : FrameKind::Changed);
        // A still screen keeps no layer: its memory goes back.
        undrawnSeconds_ = drawnFrames_ != drawn ? 0 : undrawnSeconds_ + dt;
        if (layer_ && undrawnSeconds_ > kLayerIdleSeconds)
            dropLayer();
        // Moves since the end of the last frame (input included) count for the next one.
        subpixelThisFrame_ = false;
        ++frames_;
    }
    runAfterFrameTasks();
    AutoreleasePool::shared().drain();
}

void Director::runAfterFrame(std::function<void()> task) {
    if (task)
        afterFrame_.push_back(std::move(task));
}

void Director::runAfterFrameTasks() {
    // A task may queue another: that one waits for the next frame.
    std::vector<std::function<void()>> tasks;
    tasks.swap(afterFrame_);
    for (auto& task : tasks) task();
}

void Director::drawScene() {
    drawFrame(FrameKind::Reference);
}

void Director::addRemovedBox(const Rect& box) {
    removedBoxes_.push_back(box);
    nodesChanged_ = true;
}

void Director::setPartialFrames(bool enabled) {
    partialFrames_ = enabled;
    markFrameDirty();
}

void Director::setLayerKeeping(bool enabled) {
    layerKeeping_ = enabled;
    if (!enabled)
        dropLayer();
}

void Director::dropLayer() {
    layer_.reset();
    layerStart_.reset();
    nextLayerStart_.reset();
    layerCandidate_.reset();
    steadyFrames_ = 0;
    layerMisses_ = 0;
    layerHits_ = 0;
}

struct Director::DamageWalk {
    DamageWalk(const Size& target) : damage(target), layer(target) {}
    FrameDamage damage;  // of the frame
    FrameDamage layer;   // of the kept layer: its own nodes' changes, hidden only by its own
    bool keeping = false;
    int order = 0;
    bool undeclared = false;
    bool overLayer = false;  // the walk has passed the layer's start
    bool layerChanged = false;
    bool layerRemade = false;  // made or grown this frame: drawn whole anyway
    bool candidateSeen = false;
    int candidateOrder = -1;
    int startOrder = -1;
    Node* firstChanged = nullptr;
    int firstChangedOrder = -1;
};

void Director::collectDamage(Node* node, const Affine& parentToWorld, bool shown,
                             DamageWalk& walk) {
    const Affine world = node->getNodeToParentTransform().concat(parentToWorld);
    shown = shown && node->isVisible();
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        collectDamage(children[i], world, shown, walk);

    const int at = walk.order++;
    if (walk.keeping && node == layerStart_.get()) {
        walk.overLayer = true;
        walk.startOrder = at;
    }
    if (node == layerCandidate_.get()) {
        walk.candidateSeen = true;
        walk.candidateOrder = at;
    }
    Node::DrawnRecord now;
    now.world = world;
    now.drawn = shown && node->getDrawnBox(world, now.box) && !renderer_->isOutsideTarget(now.box);
    now.layered = walk.keeping && !walk.overLayer;
    Node::DrawnRecord& was = node->drawnRecord_;
    const bool moved = now.world.a != was.world.a || now.world.b != was.world.b ||
                       now.world.c != was.world.c || now.world.d != was.world.d ||
                       now.world.tx != was.world.tx || now.world.ty != was.world.ty ||
                       !(now.box == was.box);
    // In the layer then or now: the layer's pixels change where it was or is.
    const bool inLayer = now.layered || (walk.keeping && was.layered);
    if (node->lookChanged_ || now.drawn != was.drawn || (now.drawn && moved)) {
        if (was.drawn)
            walk.damage.add(was.box, at);
        if (now.drawn)
            walk.damage.add(now.box, at);
        if (inLayer && (was.drawn || now.drawn)) {
            if (was.drawn)
                walk.layer.add(was.box, at);
            if (now.drawn)
                walk.layer.add(now.box, at);
            walk.layerChanged = true;
        }
        if ((was.drawn || now.drawn) && !walk.firstChanged) {
            walk.firstChanged = node;
            walk.firstChangedOrder = at;
        }
        // Its pixels are not known: all of them may have changed.
        if (node->drawsUndeclared_ && (node->lookChanged_ || moved))
            walk.undeclared = true;
    } else if (walk.keeping && now.drawn && now.layered != was.layered) {
        // Unchanged, but the layer's start moved past it in drawing order (a new z-order):
        // the layer takes it in or lets it go there.
        walk.layer.add(now.box, at);
        walk.layerChanged = true;
    }
    if (now.drawn && node->isStretchedUpright(world)) {
        walk.damage.addUnclippable(now.box);
        if (now.layered)
            walk.layer.addUnclippable(now.box);
    }
    if (now.drawn && node->isCostlyToClip(world)) {
        walk.damage.addCostly(now.box);
        if (now.layered)
            walk.layer.addCostly(now.box);
    }
    if (now.drawn && node->isOpaque() && std::fabs(world.b) < 1e-6f && std::fabs(world.c) < 1e-6f) {
        walk.damage.addCover(now.box, at);
        if (now.layered)
            walk.layer.addCover(now.box, at);
    }
    node->lookChanged_ = false;
    was = now;

    for (; i < children.size(); ++i) collectDamage(children[i], world, shown, walk);
}

void Director::drawFrame(FrameKind kind) {
    if (!renderer_)
        return;
    // What the layer holds is gone with a new scene, surface or colour, and it is not kept
    // for whole frames drawn every time.
    // An opaque clear colour: the layer starts from it as the frame does.
    const bool canKeep = layerKeeping_ && partialFrames_ &&
                         drawPolicy_ == DrawPolicy::WhenChanged && clear_[3] == 255 &&
                         renderer_->canDrawPartially();
    if (layer_ && (!canKeep || (frameDirty_ && kind != FrameKind::Reference)))
        dropLayer();
    // Steady frames found a start for a layer: it is made now, drawn whole in this frame.
    if (!layer_ && canKeep && layerCandidate_ && steadyFrames_ >= kSteadyFrames) {
        const Size size = renderer_->getOutputSize();
        layer_ = renderer_->createTarget(int(size.width), int(size.height));
        if (layer_) {
            layerStart_ = layerCandidate_;
            layerWhole_ = true;
        }
        layerCandidate_.reset();
        steadyFrames_ = 0;
    }
    if (layer_ && nextLayerStart_) {
        layerStart_ = std::move(nextLayerStart_);
        layerWhole_ = true;
    }
    if (layer_ && renderer_->getPictureChanges() != layerPictures_)
        layerWhole_ = true;  // a picture now draws otherwise than the layer holds

    DamageWalk walk(renderer_->getOutputSize());
    walk.keeping = layer_ != nullptr;
    walk.layerRemade = layerWhole_;
    for (Node* root : {static_cast<Node*>(running_.get()), overlay_.get(), hostOverlay_.get()}) {
        if (root)
            collectDamage(root, Affine::identity(), true, walk);
    }
    for (const Rect& box : removedBoxes_) {
        walk.damage.add(box, FrameDamage::kUncovered);
        walk.layer.add(box, FrameDamage::kUncovered);
        walk.layerChanged = true;
    }
    // Cleared first: a change made while drawing (a label rendering its text) draws again.
    frameDirty_ = false;
    subpixelPending_ = false;
    nodesChanged_ = false;
    removedBoxes_.clear();
    if (layer_ && (!walk.overLayer || walk.undeclared)) {
        // Its start left the tree, or some pixels are not known: drawn without it.
        dropLayer();
        walk.keeping = false;
    }
    if (kind != FrameKind::Changed || walk.undeclared || !partialFrames_ ||
        !renderer_->canDrawPartially())
        walk.damage.addWhole();
    std::vector<Rect> layerRects;
    if (layer_ && !layerWhole_) {
        layerRects = walk.layer.finish(kWholeFrameShare);
        if (walk.layer.isWhole()) {
            layerWhole_ = true;  // made again off the frame
            layerRects.clear();
        }
        // Drawn again in the frame first, so the frame is drawn again there too.
        for (const Rect& rect : layerRects) walk.damage.add(rect, FrameDamage::kUncovered);
    }
    const std::vector<Rect> rects = walk.damage.finish(kWholeFrameShare);
    if (kind == FrameKind::Changed) {
        judgeLayer(walk);
    } else if (kind == FrameKind::Whole) {
        layerCandidate_.reset();
        steadyFrames_ = 0;
    }
    if (rects.empty())
        return;  // nothing that can be seen changed
    const Color4B clear(clear_[0], clear_[1], clear_[2], clear_[3]);
    if (layer_ && layerWhole_ && !composeLayer(clear))
        dropLayer();
    bool layerDrawn = layer_ != nullptr;
    if (layer_ && !layerRects.empty()) {
        // The layer's own nodes where it changed, into the frame (cleared there), then kept.
        renderer_->beginPartialFrame(clear, layerRects);
        Node::drawPass_ = Node::DrawPass::Layer;
        for (const Rect& rect : layerRects) visitRoots(&rect);
        Node::drawPass_ = Node::DrawPass::All;
        layerDrawn = renderer_->copyFrameToLayer(layer_.get(), layerRects);
        layerPictures_ = renderer_->getPictureChanges();
        layerWhole_ = false;
        ++layerDraws_;
    }
    if (walk.damage.isWhole()) {
        renderer_->beginFrame(clear);
    } else {
        renderer_->beginPartialFrame(clear, rects);
    }
    if (layerDrawn && kind != FrameKind::Reference) {
        // The layer under each rectangle, the nodes over it on top.
        Node::drawPass_ = Node::DrawPass::OverLayer;
        for (const Rect& rect : rects) {
            renderer_->setClipRect(&rect);
            renderer_->drawLayer(layer_.get(), rect);
            visitRoots(&rect);
        }
        Node::drawPass_ = Node::DrawPass::All;
    } else {
        if (layer_ && !layerDrawn)
            dropLayer();
        if (walk.damage.isWhole()) {
            visitRoots(nullptr);
        } else {
            for (const Rect& rect : rects) visitRoots(&rect);
        }
    }
    renderer_->endFrame();
    lastDrawnShare_ = walk.damage.getShare();
    drawnShareSum_ += lastDrawnShare_;
    ++drawnFrames_;
}

bool Director::composeLayer(const Color4B& clear) {
    // Into the layer itself, not the frame: the frame keeps its pixels.
    if (!renderer_->pushTarget(layer_.get()))
        return false;
    renderer_->fillRect(renderer_->getOutputSize(), Affine::identity(), clear);
    Node::drawPass_ = Node::DrawPass::Layer;
    visitRoots(nullptr);
    Node::drawPass_ = Node::DrawPass::All;
    renderer_->popTarget();
    layerPictures_ = renderer_->getPictureChanges();
    layerWhole_ = false;
    ++layerDraws_;
    return true;
}

void Director::judgeLayer(const DamageWalk& walk) {
    // The earliest node in drawing order that changed, over frames in a row: what is drawn
    // before it stood still all that time.
    if (walk.firstChanged) {
        if (walk.firstChangedOrder <= 0) {
            layerCandidate_.reset();
            steadyFrames_ = 0;
        } else {
            if (!layerCandidate_ || !walk.candidateSeen ||
                walk.firstChangedOrder < walk.candidateOrder) {
                if (layerCandidate_ && !walk.candidateSeen)
                    steadyFrames_ = 0;
                layerCandidate_ = walk.firstChanged;
            }
            ++steadyFrames_;
        }
    }
    if (!layer_)
        return;  // made at the next frame once steady
    // The kept nodes changed: fine now and then, not frame after frame.
    if (walk.layerChanged && !walk.layerRemade) {
        layerHits_ = 0;
        if (++layerMisses_ >= kLayerMisses) {
            dropLayer();
            return;
        }
    } else if (++layerHits_ >= 4 * kSteadyFrames) {
        layerMisses_ = 0;
    }
    // Still for longer above the start: the layer grows to hold more.
    if (steadyFrames_ >= kSteadyFrames && walk.candidateSeen &&
        walk.candidateOrder > walk.startOrder) {
        nextLayerStart_ = layerCandidate_;  // from the next frame's walk on
        layerCandidate_.reset();
        steadyFrames_ = 0;
    }
}

void Director::visitRoots(const Rect* clip) {
    renderer_->setClipRect(clip);
    if (running_)
        running_->visit(*renderer_, Affine::identity());
    if (overlay_)
        overlay_->visit(*renderer_, Affine::identity());
    if (hostOverlay_)
        hostOverlay_->visit(*renderer_, Affine::identity());
    renderer_->setClipRect(nullptr);
}

void Director::startAnimation() {
    animating_ = true;
    // Back from the background: the window may have lost its picture meanwhile.
    markFrameDirty();
}

void Director::setDrawingEnabled(bool enabled) {
    drawingEnabled_ = enabled;
    // Frames skipped while drawing was off may have changed the picture.
    markFrameDirty();
}

void Director::setDrawPolicy(DrawPolicy policy) {
    drawPolicy_ = policy;
    markFrameDirty();
}

double Director::getTimeUntilNextWork() const {
    if (!animating_)
        return std::numeric_limits<double>::infinity();
    if (next_ ||
        ((frameDirty_ || subpixelPending_ || nodesChanged_ || !removedBoxes_.empty()) &&
         drawingEnabled_ && renderer_) ||
        drawPolicy_ == DrawPolicy::EveryFrame)
        return 0;
    if (!drawingEnabled_ || !renderer_)
        return scheduler_->getTimeUntilNextWork();
    return scheduler_->getTimeUntilNextWork([this](const Action& action, const Node& target) {
        return action.onlyTurnsTarget() && isTurnedOutOfSight(target);
    });
}

namespace {

// Widens `reach` to the farthest corner from `pivot` of what `node` and its subtree may draw
// (in the space `toSpace` maps them into).
void reachOf(const Node& node, const Affine& toSpace, const Vec2& pivot, float& reach) {
    Rect box;
    if (!node.getDrawnBox(toSpace, box)) {
        // Not declared: it may draw over its content box.
        box = toSpace.apply(Rect(0, 0, node.getContentSize().width, node.getContentSize().height));
    }
    for (float x : {box.getMinX(), box.getMaxX()}) {
        for (float y : {box.getMinY(), box.getMaxY()})
            reach = std::max(reach, std::hypot(x - pivot.x, y - pivot.y));
    }
    for (const Node* child : node.getChildren())
        reachOf(*child, child->getNodeToParentTransform().concat(toSpace), pivot, reach);
}

}  // namespace

bool Director::isTurnedOutOfSight(const Node& node) const {
    if (!renderer_ || !node.isRunning())
        return false;
    // Above it nothing may move it, and it must hang from what is drawn.
    const Node* top = &node;
    for (const Node* up = node.getParent(); up; up = up->getParent()) {
        if (up->getNumberOfRunningActions() > 0)
            return false;
        top = up;
    }
    if (top != running_.get() && top != overlay_.get() && top != hostOverlay_.get())
        return false;
    // In the parent's space the node turns rigidly about its pivot: all it may ever cover lies
    // within the circle through its farthest corner.
    const Affine toParent = node.getNodeToParentTransform();
    const Vec2 pivot = toParent.apply(node.getAnchorPointInPoints());
    float reach = 0;
    reachOf(node, toParent, pivot, reach);
    if (!std::isfinite(reach))
        return false;
    const Affine parentToWorld =
        node.getParent() ? node.getParent()->getNodeToWorldTransform() : Affine::identity();
    const Rect swept =
        parentToWorld.apply(Rect(pivot.x - reach, pivot.y - reach, 2 * reach, 2 * reach));
    return renderer_->isOutsideTarget(swept);
}

void Director::reset() {
    runAfterFrameTasks();
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    next_.reset();
    setOverlay(nullptr);
    setHostOverlay(nullptr);
    dispatcher_->removeAllDelegates();
    scheduler_->unscheduleAll();
    scheduler_->getActionManager().removeAllActions();
    AutoreleasePool::shared().drain();
    NotificationCenter::shared().reset();
    TextureCache::shared().setRenderer(nullptr);
    renderer_ = nullptr;
    view_ = nullptr;
    animating_ = false;
    displayStats_ = false;
    drawingEnabled_ = true;
    setClearColor(Color4B(0, 0, 0, 255));
    animationInterval_ = 1.0 / 60;
    frames_ = 0;
    drawnFrames_ = 0;
    frameDirty_ = true;
    subpixelPending_ = false;
    subpixelThisFrame_ = false;
    nodesChanged_ = false;
    partialFrames_ = true;
    removedBoxes_.clear();
    dropLayer();
    layerKeeping_ = true;
    layerWhole_ = false;
    layerPictures_ = 0;
    layerDraws_ = 0;
    undrawnSeconds_ = 0;
    lastDrawnShare_ = 0;
    drawnShareSum_ = 0;
    drawPolicy_ = DrawPolicy::WhenChanged;
}

}  // namespace engine
