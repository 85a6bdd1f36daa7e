// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the game frame by frame: the running scene, scene replacement, the scheduler, touch
// dispatch and drawing.
//
// Frame (mainLoop(dt)), while animating:
//   1. swap in a pending scene: the old one gets onExit + cleanup and is released (freed unless
//      someone retains it), the new one gets onEnter + onEnterTransitionDidFinish;
//   2. scheduler and actions advance by dt;
//   3. the running scene is drawn (when a renderer is set) if the frame is dirty;
//   4. the autorelease pool drains.
// Stopped (stopAnimation): nothing is updated or drawn; the pool still drains.
//
// Dirty frames: a node whose drawing changes (its setters, children added or removed) marks
// itself changed; what changes everything (a scene swap, a new surface or renderer) calls
// markFrameDirty(). A frame in which nothing did skips drawing and presenting, so a still
// screen costs only its logic. After a node change the tree is walked once: each node's box
// on the window is compared with the one last drawn, and only the rectangles that changed
// and can be seen are cleared, drawn again and presented (the whole frame past a share of the
// window, or where the renderer keeps no frame between draws). A change on a node that is
// invisible, off the window or under an opaque node draws nothing. DrawPolicy::EveryFrame
// draws the whole of every frame regardless (the old way, kept for measuring against).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class ActionManager;
class Node;
class NotificationCenter;
class Renderer;
class Scene;
class Scheduler;
class Texture;
class TouchDispatcher;
class View;

enum class DrawPolicy { WhenChanged, EveryFrame };

class Director {
  public:
    static Director* getInstance();

    // Surface -------------------------------------------------------------
    void setView(View* view);
    View* getView() const { return view_; }
    bool hasView() const { return view_ != nullptr; }
    // The view's frame size; before a view is set, the renderer's output size.
    Size getWinSize() const;
    Vec2 convertToGL(const Vec2& inView) const;  // host (y down) to window coordinates
    // Not owned: the host keeps its renderer alive while it is set.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    // After the drawing surface was re-created: reload every texture.
    void restoreDrawingState();

    // Scenes --------------------------------------------------------------
    void runWithScene(Scene* scene);  // first scene; also starts the animation
    void replaceScene(Scene* scene);  // takes effect at the start of the next frame
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }
    // A node drawn above the running scene, whatever the scene (the focus ring). It is
    // running, so its schedules advance, and its update(dt) runs in every frame after the
    // scheduler's, without counting as work of its own; null removes it.
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return overlay_.get(); }
    // Drawn above everything, the overlay included: what a host shows over the game (the
    // desktop's grown-up gate). Running like the overlay; null removes it.
    void setHostOverlay(Node* overlay);
    Node* getHostOverlay() const { return hostOverlay_.get(); }

    // Time ----------------------------------------------------------------
    void mainLoop(float dt);
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    unsigned long getFrameCount() const { return frames_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayingStats() const { return displayStats_; }
    void setClearColor(const Color4B& color);
    // Headless runs that look at no pixels skip the draw step (frames still advance).
    void setDrawingEnabled(bool enabled);
    bool isDrawingEnabled() const { return drawingEnabled_; }
    // Draws the running scene now, outside the frame (screenshots of a paused game).
    void drawScene();
    // The next frame draws (anything that changes what is seen calls this).
    void markFrameDirty() { frameDirty_ = true; }
    // A move too small to show by itself: drawn with the next real change, or in the first
    // frame in which nothing moved any more, so the screen always ends up exact.
    void markSubpixelMotion() {
        subpixelPending_ = true;
        subpixelThisFrame_ = true;
    }
    bool isFrameDirty() const { return frameDirty_; }
    // A node's drawing changed (Node calls this): the next frame finds out where.
    void markNodeChanged() { nodesChanged_ = true; }
    // What a node removed from the tree showed in the last frame (world coordinates).
    void addRemovedBox(const Rect& box);
    // Off: every drawn frame is drawn whole (to compare frames with and without).
    void setPartialFrames(bool enabled);
    bool isPartialFrames() const { return partialFrames_; }
    // The kept layer: when the changes of kSteadyFrames drawn frames in a row all lie above
    // the same still nodes (in drawing order: the play screen, the sheet and the panel under
    // rising balloons), those nodes are drawn once into a texture of the window's size and
    // that is copied into each changed rectangle before the moving nodes are drawn over it.
    // A change of a kept node draws the layer again there; it is given up after
    // kLayerMisses such changes close together, at a whole redraw (a new scene, surface or
    // colour) and after kLayerIdleSeconds without a drawn frame. Memory: one such texture
    // (width x height x 4 bytes) at most. Off: never kept (to compare frames with and
    // without).
    static constexpr int kSteadyFrames = 8;
    static constexpr int kLayerMisses = 3;
    static constexpr double kLayerIdleSeconds = 1.0;
    void setLayerKeeping(bool enabled);
    bool isLayerKeeping() const { return layerKeeping_; }
    bool hasKeptLayer() const { return layer_ != nullptr; }
    // The first node drawn over the kept layer (null without one).
    Node* getLayerStart() const { return layerStart_.get(); }
    // Times the layer was made or drawn again (wholly or in part) since the start.
    unsigned long getLayerDrawCount() const { return layerDraws_; }
    // Above this share of the window changed, the whole frame is drawn.
    static constexpr float kWholeFrameShare = 0.6f;
    // Of the frames drawn: the share of the window drawn in the last one, and the sum of the
    // shares since the start (over getDrawnFrameCount(): the average).
    float getLastDrawnShare() const { return lastDrawnShare_; }
    double getDrawnShareSum() const { return drawnShareSum_; }
    void setDrawPolicy(DrawPolicy policy);
    DrawPolicy getDrawPolicy() const { return drawPolicy_; }
    // Runs `task` once at the end of the frame, after it was drawn and presented: work that
    // must not hold up what the frame shows (a database write). Outside a frame: at the end
    // of the next one. reset() runs what is still waiting.
    void runAfterFrame(std::function<void()> task);
    // Frames that were drawn, by mainLoop or drawScene.
    unsigned long getDrawnFrameCount() const { return drawnFrames_; }
    // Seconds until a frame has work to do without new input: 0 when something runs every frame
    // (an update, an action, a pending scene, a dirty frame), the time to the next timer, or
    // infinity when nothing is scheduled. A host may sleep that long; every timer stays on time.
    // An action that only turns a node which stays wholly off the window however it turns
    // (isTurnedOutOfSight) is no work: nobody would see its frames.
    double getTimeUntilNextWork() const;
    // Whether `node` and everything under it stay wholly outside the window at every angle the
    // node may turn to about its anchor point, while no node above it has actions running.
    bool isTurnedOutOfSight(const Node& node) const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const;
    TouchDispatcher* getTouchDispatcher() const { return dispatcher_.get(); }

    // Tests and hosts: drops the scenes and every registration, drains the pool, forgets the
    // view and the renderer, so the next run starts as in a new process.
    void reset();

  private:
    Director();
    void swapScene();
    static void swapOverlay(Ptr<Node>& slot, Node* overlay);
    void dropPendingScene();
    void unregisterLayers(Node* node);
    // Draws the frame: whole, or only what changed since the last one (nothing when nothing
    // seen did). A reference frame is drawn whole without the kept layer (which is still
    // brought up to date).
    enum class FrameKind { Changed, Whole, Reference };
    void drawFrame(FrameKind kind);
    void visitRoots(const Rect* clip);
    void runAfterFrameTasks();
    struct DamageWalk;
    // Compares every node with what the last frame showed of it, in drawing order.
    void collectDamage(Node* node, const Affine& parentToWorld, bool shown, DamageWalk& walk);
    // After a frame drawn in part: whether its changes let a layer be kept, or the kept one
    // go on.
    void judgeLayer(const DamageWalk& walk);
    void dropLayer();
    // Draws the layer's nodes whole into it; false when it cannot be drawn into.
    bool composeLayer(const Color4B& clear);

    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    Ptr<Scene> running_;
    Ptr<Scene> next_;
    Ptr<Node> overlay_;
    Ptr<Node> hostOverlay_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TouchDispatcher> dispatcher_;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = false;
    bool displayStats_ = false;
    bool drawingEnabled_ = true;
    bool frameDirty_ = true;
    bool subpixelPending_ = false;
    bool subpixelThisFrame_ = false;
    bool nodesChanged_ = false;
    bool partialFrames_ = true;
    std::vector<Rect> removedBoxes_;
    bool layerKeeping_ = true;
    Ptr<Texture> layer_;
    Ptr<Node> layerStart_;
    Ptr<Node> nextLayerStart_;  // a later start, taken at the next frame
    bool layerWhole_ = false;   // the next frame draws the whole layer
    unsigned long layerPictures_ = 0;
    unsigned long layerDraws_ = 0;
    int layerMisses_ = 0;
    int layerHits_ = 0;
    Ptr<Node> layerCandidate_;  // the earliest changed node of the steady frames so far
    int steadyFrames_ = 0;
    double undrawnSeconds_ = 0;
    std::vector<std::function<void()>> afterFrame_;
    float lastDrawnShare_ = 0;
    double drawnShareSum_ = 0;
    DrawPolicy drawPolicy_ = DrawPolicy::WhenChanged;
    unsigned long frames_ = 0;
    unsigned long drawnFrames_ = 0;
    uint8_t clear_[4] = {0, 0, 0, 255};
};

}  // namespace engine
