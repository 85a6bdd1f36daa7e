// The grown-up gate: shown over the game before the desktop host shares anything. A grown-up
// holds its button for three seconds; a child's tap never passes it. A tap anywhere else, or
// Escape, closes it. While it is open the host gives it every touch and key, so nothing
// reaches the game behind it; the game's own timers go on.
//
// States and the calls behind each change:
//   Closed  --open()-------------------------------> Waiting
//   Waiting --touchBegan() on the button-----------> Holding
//   Holding --update(): held kHoldSeconds-----------> Closed, then the pass handler runs
//   Holding --touchEnded(), or touchMoved() off it--> Waiting (the hold starts again)
//   Holding --touchesCancelled() (window hidden)----> Waiting
//   Waiting, Holding --touchBegan() elsewhere, cancel()--> Closed, nothing shared
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class LayerColor;
}  // namespace engine

class GrownUpGate : public engine::Node {
  public:
    static constexpr float kHoldSeconds = 3.0f;
    enum class State { Closed, Waiting, Holding };

    static GrownUpGate* create();
    bool init() override;

    void setOnPassed(std::function<void()> handler) { onPassed_ = std::move(handler); }

    // Lays itself out for the window and shows itself above the game (a second request while
    // open changes nothing).
    void open();
    void cancel();
    bool isOpen() const { return state_ != State::Closed; }
    State getState() const { return state_; }
    float getHeldSeconds() const { return held_; }
    // The button to hold, in window coordinates (y up).
    const engine::Rect& getHoldArea() const { return holdArea_; }

    // Fingers (any id; the mouse is one) in window coordinates, y up.
    void touchBegan(int64_t id, const engine::Vec2& at);
    void touchMoved(int64_t id, const engine::Vec2& at);
    void touchEnded(int64_t id, const engine::Vec2& at);
    void touchesCancelled();

    void onExit() override;
    void update(float dt) override;

  private:
    void close();
    void layOut();
    void showProgress();
    void stopHolding();

    State state_ = State::Closed;
    float held_ = 0;
    int64_t holder_ = 0;  // the finger that holds, while Holding
    engine::Rect holdArea_;
    std::function<void()> onPassed_;
    engine::LayerColor* button_ = nullptr;  // children: kept alive by the node tree
    engine::LayerColor* progress_ = nullptr;
    engine::LabelTTF* buttonLabel_ = nullptr;
};
