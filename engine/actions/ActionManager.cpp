// SPDX-License-Identifier: GPL-3.0-or-later
// Steps running actions once per frame.
//
// Entries are only marked while a pass runs (`stepping_`) and swept after it, so the vector
// never moves under the loop; actions added during a pass wait in `added_` and join after the
// sweep. Both vectors keep their capacity, so a steady frame allocates nothing.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: an action and a target are needed");
        return;
    }
    auto running = [action](const Entry& e) { return !e.removed && e.action == action; };
    if (std::any_of(entries_.begin(), entries_.end(), running) ||
        std::any_of(added_.begin(), added_.end(), running)) {
        log("ActionManager::addAction: the action is already running; ignored");
        return;
    }
    Entry entry;
    entry.target = target;
    entry.action = action;
    entry.paused = paused;
    action->startWithTarget(target);
    (stepping_ ? added_ : entries_).push_back(std::move(entry));
}

void ActionManager::remove(Entry& entry) {
    if (entry.removed)
        return;
    entry.removed = true;
    entry.action->stop();
}

void ActionManager::sweep() {
    auto gone = [](const Entry& e) { return e.removed; };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
    added_.erase(std::remove_if(added_.begin(), added_.end(), gone), added_.end());
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_) remove(e);
    for (Entry& e : added_) remove(e);
    if (!stepping_)
        sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Called from ~Node: compare the pointer only, never retain or call the target.
    for (Entry& e : entries_) {
        if (e.target == target)
            remove(e);
    }
    for (Entry& e : added_) {
        if (e.target == target)
            remove(e);
    }
    if (!stepping_)
        sweep();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (Entry& e : entries_) {
        if (e.action == action)
            remove(e);
    }
    for (Entry& e : added_) {
        if (e.action == action)
            remove(e);
    }
    if (!stepping_)
        sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* found = nullptr;
    for (Entry& e : entries_) {
        if (!found && !e.removed && e.target == target && e.action->getTag() == tag)
            found = &e;
    }
    for (Entry& e : added_) {
        if (!found && !e.removed && e.target == target && e.action->getTag() == tag)
            found = &e;
    }
    if (!found)
        return;
    remove(*found);
    if (!stepping_)
        sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const std::vector<Entry>* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.removed && e.target == target && e.action->getTag() == tag)
                return e.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t count = 0;
    for (const std::vector<Entry>* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.removed && e.target == target)
                ++count;
        }
    }
    return count;
}

bool ActionManager::hasActiveActions() const {
    return hasActiveActions(nullptr);
}

bool ActionManager::hasActiveActions(const UnseenTest& unseen) const {
    for (const std::vector<Entry>* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.removed && !e.paused && !(unseen && unseen(*e.action, *e.target)))
                return true;
        }
    }
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target)
            e.paused = true;
    }
    for (Entry& e : added_) {
        if (e.target == target)
            e.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target)
            e.paused = false;
    }
    for (Entry& e : added_) {
        if (e.target == target)
            e.paused = false;
    }
}

void ActionManager::update(float dt) {
    if (stepping_)
        return;  // a callback that runs a frame of its own does not step the actions again
    stepping_ = true;
    // By index and with the size fixed: additions go to added_, removals only mark.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].paused)
            continue;
        // Both live through the step even if a callback frees the node or its whole scene.
        Ptr<Node> keepTarget(entries_[i].target);
        Ptr<Action> keepAction(entries_[i].action);
        keepAction->step(dt);
        Entry& e = entries_[i];
        if (!e.removed && keepAction->isDone())
            remove(e);
    }
    sweep();
    stepping_ = false;
    for (Entry& e : added_) entries_.push_back(std::move(e));
    added_.clear();
}

}  // namespace engine
