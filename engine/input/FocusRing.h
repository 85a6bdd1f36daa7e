// SPDX-License-Identifier: GPL-3.0-or-later
// The focus ring: a thick black-yellow-black frame around the focused target, drawn by the
// director above the whole scene. It swells and shrinks for about a second after it appears
// or moves (not at a scan step), then stands still, so a still screen needs no new frame.
// While the back key is held on the first screen it also draws a square ring that fills.
//
// The director calls update() in every frame it runs, without counting it as work: the ring
// follows whatever the scene did, and asks for frames of its own (schedules, which let no host
// sleep through them) only while it pulses, and every kScanWake seconds while scanning.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class FocusRing : public Node {
  public:
    static constexpr float kPulseSeconds = 1.0f;
    static constexpr float kPulses = 2;       // swells in the pulse time
    static constexpr float kPulseGrowth = 6;  // pixels outward at the widest
    static constexpr float kGap = 4;          // between the target's box and the ring
    static constexpr float kBand = 5;         // each of the three bands' width
    static constexpr float kScanWake = 0.1f;  // a scan step is at most this late on a host
    static constexpr float kQuitSteps = 20;   // the quit ring fills in this many steps

    static FocusRing* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Follows the focus manager: called by the director once a frame.
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
    // The ring's outer edge: it is drawn in window coordinates, wherever the node is.
    bool getDrawnBox(const Affine& nodeToWorld, Rect& box) const override;

    void restartPulse() { pulseElapsed_ = 0; }
    bool isPulsing() const { return pulseElapsed_ < kPulseSeconds; }
    // Whether the ring is drawn, and its outer edge in window coordinates.
    bool isShown() const { return shown_; }
    const Rect& getOuterRect() const { return outer_; }
    // Frames in which the ring looked different from the frame before.
    unsigned long getChangeCount() const { return changes_; }

  private:
    bool computeOuter(Rect& outer) const;
    bool computeQuit(float& filled) const;
    void drawQuit(Renderer& renderer, float filled) const;
    static Rect quitSquare();  // where the quit ring is drawn, in window coordinates
    void keepAwake(float dt);  // does nothing: its schedule keeps frames coming
    void askForFrames(float interval);

    float awakeInterval_ = -1;  // of the keepAwake schedule, -1 while none runs

    float pulseElapsed_ = kPulseSeconds;
    bool shown_ = false;
    Rect outer_;
    bool quitShown_ = false;
    float quitFilled_ = 0;
    unsigned long changes_ = 0;
};

}  // namespace engine
