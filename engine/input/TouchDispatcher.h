// SPDX-License-Identifier: GPL-3.0-or-later
// Routes touches to layers.
//
// Targeted delegates are served first, by priority (lower first); among equal priorities the
// one registered later is served first. A delegate that returns true from touchBegan claims
// the touch and gets its moves and end; a swallowing delegate's claimed touches reach no one
// after it, targeted or standard. Standard (multi-touch) delegates then get, in one call per
// event, the touches no targeted delegate swallowed.
//
// A layer is registered at most once per kind: adding it again as targeted only updates its
// priority and swallowing, so a tap is never delivered twice. Adding or removing delegates
// during a dispatch takes effect after the current event. Delegates are retained while
// registered and during each call.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {

class Event;
class Layer;
class Touch;

// Whether a targeted delegate's claimed touches stop with it.
enum class TouchSwallowing { Swallow, PassOn };

class TouchDispatcher {
  public:
    void addTargetedDelegate(Layer* delegate, int priority, TouchSwallowing swallowing);
    void addStandardDelegate(Layer* delegate, int priority);
    // Removes both registrations of the layer (if any).
    void removeDelegate(Layer* delegate);
    void removeAllDelegates();
    // Changes queued during a dispatch count as made here; the two counts below do not.
    bool isTargetedDelegate(const Layer* delegate) const;
    bool isStandardDelegate(const Layer* delegate) const;
    size_t getTargetedCount() const;
    size_t getStandardCount() const;
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }

    // Called by the View with the touches of one event.
    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    void touchesCancelled(const std::vector<Touch*>& touches);

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Targeted {
        Ptr<Layer> delegate;
        int priority = 0;
        bool swallows = false;
        unsigned long order = 0;
        bool removed = false;  // removed during the current event: no further calls
        std::vector<Touch*> claimed;
    };
    struct Standard {
        Ptr<Layer> delegate;
        int priority = 0;
        unsigned long order = 0;
        bool removed = false;
    };
    struct Pending {
        enum class Kind { AddTargeted, AddStandard, Remove, RemoveAll } kind;
        Ptr<Layer> delegate;
        int priority = 0;
        bool swallows = false;
    };
    void dispatch(Phase phase, const std::vector<Touch*>& touches);
    void dispatchTargeted(Phase phase, Touch* touch, std::vector<Touch*>& remaining);
    void dispatchStandard(Phase phase, const std::vector<Touch*>& touches);
    void applyPending();
    void insertTargeted(Layer* delegate, int priority, bool swallows);
    void insertStandard(Layer* delegate, int priority);
    void eraseDelegate(Layer* delegate, std::vector<Ptr<Layer>>& released);
    void markRemoved(const Layer* delegate);
    void forgetClaims(const Touch* touch);

    std::vector<Targeted> targeted_;
    std::vector<Standard> standard_;
    std::vector<Pending> pending_;
    std::vector<Touch*> eventTouches_;  // reused by the outermost dispatch
    std::vector<Touch*> remaining_;
    unsigned long nextOrder_ = 0;
    int dispatchDepth_ = 0;  // > 0 while delegates are being called; nested dispatches count
    bool dispatchEvents_ = true;
};

}  // namespace engine
