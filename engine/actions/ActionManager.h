// SPDX-License-Identifier: GPL-3.0-or-later
// Steps every running action once per frame. Holds plain pointers to targets (purged by
// ~Node) and retains each action and its target while stepping it, so a callback may stop
// actions or remove the node, even its whole scene.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class ActionManager {
  public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Whether some action will step in the next frame (one that is neither paused nor done).
    bool hasActiveActions() const;
    // The same, leaving out the actions `unseen` holds for (their steps change nothing seen).
    using UnseenTest = std::function<bool(const Action& action, const Node& target)>;
    bool hasActiveActions(const UnseenTest& unseen) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

  private:
    struct Entry {
        Node* target = nullptr;
        Ptr<Action> action;
        bool paused = false;
        bool removed = false;
    };
    void remove(Entry& entry);  // marks and stops; swept after the pass
    void sweep();

    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // actions added while stepping join after the pass
    bool stepping_ = false;
};

}  // namespace engine
