// SPDX-License-Identifier: GPL-3.0-or-later
// Touch routing: targeted delegates by priority, then standard delegates with what is left.
//
// Invariants:
//   1. targeted_ and standard_ are sorted by priority (lower first), then by registration
//      order (later first), and hold each layer at most once.
//   2. While dispatchDepth_ > 0 neither list changes size: additions and removals are queued in
//      pending_ and applied, in the order they were asked for, when the outermost event is
//      done. A removal also marks the entry at once, so it gets no further calls in this event.
//   3. Every delegate is retained by its entry; a Ptr held across each call keeps it alive
//      even when the call drops the last other reference (a layer removing its scene).
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {

namespace {

template <class Entry>
bool servedBefore(const Entry& a, const Entry& b) {
    if (a.priority != b.priority)
        return a.priority < b.priority;
    return a.order > b.order;
}

template <class Entry>
Entry* findEntry(std::vector<Entry>& entries, const Layer* delegate) {
    for (Entry& entry : entries) {
        if (entry.delegate.get() == delegate)
            return &entry;
    }
    return nullptr;
}

template <class Entry>
const Entry* findEntry(const std::vector<Entry>& entries, const Layer* delegate) {
    for (const Entry& entry : entries) {
        if (entry.delegate.get() == delegate)
            return &entry;
    }
    return nullptr;
}

}  // namespace

// Registration ----------------------------------------------------------

void TouchDispatcher::addTargetedDelegate(Layer* delegate, int priority,
                                          TouchSwallowing swallowing) {
    const bool swallowsTouches = swallowing == TouchSwallowing::Swallow;
    if (!delegate)
        return;
    if (dispatchDepth_ > 0) {
        pending_.push_back({Pending::Kind::AddTargeted, delegate, priority, swallowsTouches});
        return;
    }
    insertTargeted(delegate, priority, swallowsTouches);
}

void TouchDispatcher::addStandardDelegate(Layer* delegate, int priority) {
    if (!delegate)
        return;
    if (dispatchDepth_ > 0) {
        pending_.push_back({Pending::Kind::AddStandard, delegate, priority, false});
        return;
    }
    insertStandard(delegate, priority);
}

void TouchDispatcher::removeDelegate(Layer* delegate) {
    if (!delegate)
        return;
    if (dispatchDepth_ > 0) {
        markRemoved(delegate);
        pending_.push_back({Pending::Kind::Remove, delegate, 0, false});
        return;
    }
    // Released only after the lists are consistent again: a destructor may call back in.
    std::vector<Ptr<Layer>> released;
    eraseDelegate(delegate, released);
}

void TouchDispatcher::removeAllDelegates() {
    if (dispatchDepth_ > 0) {
        for (Targeted& entry : targeted_) entry.removed = true;
        for (Standard& entry : standard_) entry.removed = true;
        pending_.push_back({Pending::Kind::RemoveAll, nullptr, 0, false});
        return;
    }
    std::vector<Targeted> targeted;
    std::vector<Standard> standard;
    targeted.swap(targeted_);
    standard.swap(standard_);
    pending_.clear();
}

bool TouchDispatcher::isTargetedDelegate(const Layer* delegate) const {
    const Targeted* entry = findEntry(targeted_, delegate);
    bool registered = entry && !entry->removed;
    // Queued changes count as made, so a layer sees its own registration at once.
    for (const Pending& change : pending_) {
        if (change.kind == Pending::Kind::RemoveAll) {
            registered = false;
        } else if (change.delegate.get() == delegate) {
            if (change.kind == Pending::Kind::AddTargeted)
                registered = true;
            if (change.kind == Pending::Kind::Remove)
                registered = false;
        }
    }
    return registered;
}

bool TouchDispatcher::isStandardDelegate(const Layer* delegate) const {
    const Standard* entry = findEntry(standard_, delegate);
    bool registered = entry && !entry->removed;
    for (const Pending& change : pending_) {
        if (change.kind == Pending::Kind::RemoveAll) {
            registered = false;
        } else if (change.delegate.get() == delegate) {
            if (change.kind == Pending::Kind::AddStandard)
                registered = true;
            if (change.kind == Pending::Kind::Remove)
                registered = false;
        }
    }
    return registered;
}

size_t TouchDispatcher::getTargetedCount() const {
    return targeted_.size();
}

size_t TouchDispatcher::getStandardCount() const {
    return standard_.size();
}

void TouchDispatcher::insertTargeted(Layer* delegate, int priority, bool swallows) {
    if (Targeted* entry = findEntry(targeted_, delegate)) {
        // Registered once per kind: a second registration only changes how it is served.
        entry->priority = priority;
        entry->swallows = swallows;
    } else {
        Targeted added;
        added.delegate = delegate;
        added.priority = priority;
        added.swallows = swallows;
        added.order = nextOrder_++;
        targeted_.push_back(std::move(added));
    }
    std::sort(targeted_.begin(), targeted_.end(), servedBefore<Targeted>);
}

void TouchDispatcher::insertStandard(Layer* delegate, int priority) {
    if (Standard* entry = findEntry(standard_, delegate)) {
        entry->priority = priority;
    } else {
        Standard added;
        added.delegate = delegate;
        added.priority = priority;
        added.order = nextOrder_++;
        standard_.push_back(std::move(added));
    }
    std::sort(standard_.begin(), standard_.end(), servedBefore<Standard>);
}

void TouchDispatcher::eraseDelegate(Layer* delegate, std::vector<Ptr<Layer>>& released) {
    for (auto it = targeted_.begin(); it != targeted_.end();) {
        if (it->delegate.get() == delegate) {
            released.push_back(std::move(it->delegate));
            it = targeted_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = standard_.begin(); it != standard_.end();) {
        if (it->delegate.get() == delegate) {
            released.push_back(std::move(it->delegate));
            it = standard_.erase(it);
        } else {
            ++it;
        }
    }
}

void TouchDispatcher::forgetClaims(const Touch* touch) {
    for (Targeted& entry : targeted_) {
        entry.claimed.erase(std::remove(entry.claimed.begin(), entry.claimed.end(), touch),
                            entry.claimed.end());
    }
}

void TouchDispatcher::markRemoved(const Layer* delegate) {
    if (Targeted* entry = findEntry(targeted_, delegate))
        entry->removed = true;
    if (Standard* entry = findEntry(standard_, delegate))
        entry->removed = true;
}

void TouchDispatcher::applyPending() {
    if (pending_.empty())
        return;
    std::vector<Pending> changes;
    changes.swap(pending_);
    std::vector<Ptr<Layer>> released;
    std::vector<Targeted> droppedTargeted;
    std::vector<Standard> droppedStandard;
    for (Pending& change : changes) {
        switch (change.kind) {
            case Pending::Kind::AddTargeted:
                insertTargeted(change.delegate.get(), change.priority, change.swallows);
                break;
            case Pending::Kind::AddStandard:
                insertStandard(change.delegate.get(), change.priority);
                break;
            case Pending::Kind::Remove:
                eraseDelegate(change.delegate.get(), released);
                break;
            case Pending::Kind::RemoveAll:
                for (Targeted& entry : targeted_) droppedTargeted.push_back(std::move(entry));
                for (Standard& entry : standard_) droppedStandard.push_back(std::move(entry));
                targeted_.clear();
                standard_.clear();
                break;
        }
    }
    // `changes`, `released` and the dropped entries let go of their layers here, after the
    // lists are final; a layer freed now may safely call back into the dispatcher.
}

// Dispatch --------------------------------------------------------------

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches) {
    dispatch(Phase::Began, touches);
}

void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches) {
    dispatch(Phase::Moved, touches);
}

void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches) {
    dispatch(Phase::Ended, touches);
}

void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches) {
    dispatch(Phase::Cancelled, touches);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<Touch*>& touches) {
    if (!dispatchEvents_ || touches.empty())
        return;
    if (targeted_.empty() && standard_.empty())
        return;

    // The outermost event reuses member lists; a nested one (a callback that cancels every
    // touch) gets its own, so the outer event's lists stay intact.
    std::vector<Touch*> nestedEvent;
    std::vector<Touch*> nestedRemaining;
    const bool outermost = dispatchDepth_ == 0;
    std::vector<Touch*>& event = outermost ? eventTouches_ : nestedEvent;
    std::vector<Touch*>& remaining = outermost ? remaining_ : nestedRemaining;
    event.clear();
    for (Touch* touch : touches) {
        if (!touch || std::find(event.begin(), event.end(), touch) != event.end())
            continue;
        touch->retain();  // a callback may drop the View's touches
        event.push_back(touch);
    }
    // `remaining` shrinks as swallowing delegates take touches.
    remaining = event;

    ++dispatchDepth_;
    if (!targeted_.empty()) {
        for (Touch* touch : event) dispatchTargeted(phase, touch, remaining);
    }
    if (!remaining.empty() && !standard_.empty())
        dispatchStandard(phase, remaining);
    --dispatchDepth_;

    // An ended touch is nobody's any more, even where a swallower that changed its mind cut
    // the delivery short. A touch only we still hold was dropped by the View, maybe by a
    // nested cancel that came before the claim was recorded. Either way its memory is about
    // to go, so no claim may keep pointing at it.
    const bool over = phase == Phase::Ended || phase == Phase::Cancelled;
    for (Touch* touch : event) {
        if (over || touch->getReferenceCount() == 1)
            forgetClaims(touch);
    }
    if (outermost)
        applyPending();
    for (Touch* touch : event) touch->release();
    event.clear();
    remaining.clear();
}

void TouchDispatcher::dispatchTargeted(Phase phase, Touch* touch, std::vector<Touch*>& remaining) {
    Event event;
    // By index: the list keeps its size during dispatch (invariant 2), but entries are not
    // held by reference across a call.
    for (size_t i = 0; i < targeted_.size(); ++i) {
        if (targeted_[i].removed)
            continue;
        Ptr<Layer> delegate = targeted_[i].delegate;
        const bool swallows = targeted_[i].swallows;
        bool claimed = false;
        if (phase == Phase::Began) {
            claimed = delegate->touchBegan(touch, &event);
            if (claimed && !targeted_[i].removed)
                targeted_[i].claimed.push_back(touch);
        } else {
            std::vector<Touch*>& owned = targeted_[i].claimed;
            auto it = std::find(owned.begin(), owned.end(), touch);
            if (it == owned.end())
                continue;
            claimed = true;
            if (phase == Phase::Moved) {
                delegate->touchMoved(touch, &event);
            } else {
                owned.erase(it);  // before the call, which may start a nested event
                if (phase == Phase::Ended) {
                    delegate->touchEnded(touch, &event);
                } else {
                    delegate->touchCancelled(touch, &event);
                }
            }
        }
        if (claimed && swallows) {
            remaining.erase(std::remove(remaining.begin(), remaining.end(), touch),
                            remaining.end());
            return;
        }
    }
}

void TouchDispatcher::dispatchStandard(Phase phase, const std::vector<Touch*>& touches) {
    Event event;
    for (size_t i = 0; i < standard_.size(); ++i) {
        if (standard_[i].removed)
            continue;
        Ptr<Layer> delegate = standard_[i].delegate;
        switch (phase) {
            case Phase::Began:
                delegate->touchesBegan(touches, &event);
                break;
            case Phase::Moved:
                delegate->touchesMoved(touches, &event);
                break;
            case Phase::Ended:
                delegate->touchesEnded(touches, &event);
                break;
            case Phase::Cancelled:
                delegate->touchesCancelled(touches, &event);
                break;
        }
    }
}

}  // namespace engine
