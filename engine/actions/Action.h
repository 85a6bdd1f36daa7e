// SPDX-License-Identifier: GPL-3.0-or-later
// Timed changes of a node, stepped once per frame by the ActionManager.
//
// Timing: a timed action adds each frame's dt to its elapsed time (in double precision) and is
// done when elapsed >= duration - 1e-6 s, so fixed steps land exactly on the end (66 steps of
// 1/60 s finish a 1.1 s sequence). The first step already counts its dt.
#pragma once

#include <cstdarg>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    static constexpr double kTimeEpsilon = 1e-6;

    virtual void startWithTarget(Node* target);
    virtual void stop();  // the target is forgotten; a stopped action is done
    virtual bool isDone() const = 0;
    virtual void step(float dt) = 0;
    // t from 0 to 1 over the action's time.
    virtual void update(float t);
    // Whether all this action ever does is turn its target about its anchor point: it moves,
    // sizes, fades, shows, adds or calls nothing. Such an action on a node that stays wholly
    // off the window whichever way it turns changes nothing anyone can see.
    virtual bool onlyTurnsTarget() const { return false; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Node* target_ = nullptr;  // not owned: the action manager drops actions of freed nodes
    int tag_ = kInvalidTag;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    // The actions of a nullptr-ended argument list starting at `first` (Sequence, Spawn).
    static std::vector<FiniteTimeAction*> collect(FiniteTimeAction* first, va_list rest);

  protected:
    float duration_ = 0;
};

// Base of actions that run over time: MoveTo, ScaleTo, DelayTime, Sequence, ...
class IntervalAction : public FiniteTimeAction {
  public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

  protected:
    double elapsed_ = 0;
};

// Base of actions that happen at once: CallFunc, Show, Hide, RemoveSelf.
class InstantAction : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_ || !target_; }
    void step(float dt) override;

  protected:
    bool done_ = false;
};

}  // namespace engine
