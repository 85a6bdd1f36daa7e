// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the focus ring; its state comes from the focus manager.
#include "engine/input/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/input/FocusManager.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Draws two things over the screen: a three-band ring around the box the focus manager reports,
// and a square that fills while the quit key is held. Each update first advances the manager's
// clock, then compares the ring's box and the filled share with the last ones and marks the frame
// dirty only when they differ. Drawing and the reported box don't use those stored values: they
// measure afresh through the same two compute functions. The timer at the end of an update decides
// whether further frames are asked for.
constexpr float kPi = 3.14159265f;
const Color4B kDark(0, 0, 0, 255);
const Color4B kBright(255, 221, 0, 255);

// A frame `band` wide just inside `outer`, as four bars.
void drawFrame(Renderer& renderer, const Rect& outer, float band, const Color4B& color) {
    const float x = outer.getMinX(), y = outer.getMinY();
    const float w = outer.size.width, h = outer.size.height;
    // At this size the side bars would have no height or the bars would overlap, so one solid
    // rectangle stands in.
    if (w <= 2 * band || h <= 2 * band) {
        renderer.fillRect(Size(w, h), Affine::make(1, 0, 0, 1, x, y), color);
        return;
    }
    renderer.fillRect(Size(w, band), Affine::make(1, 0, 0, 1, x, y), color);
    renderer.fillRect(Size(w, band), Affine::make(1, 0, 0, 1, x, y + h - band), color);
    // The side bars stop short of the top and bottom ones, so each corner is painted once.
    renderer.fillRect(Size(band, h - 2 * band), Affine::make(1, 0, 0, 1, x, y + band), color);
    renderer.fillRect(Size(band, h - 2 * band), Affine::make(1, 0, 0, 1, x + w - band, y + band),
                      color);
}

Rect inset(const Rect& r, float by) {
    return Rect(r.getMinX() + by, r.getMinY() + by, r.size.width - 2 * by, r.size.height - 2 * by);
}

}  // namespace

FocusRing* FocusRing::create() {
    auto* ring = new FocusRing();
    if (ring->init()) {
        ring->autorelease();
        return ring;
    }
    ring->release();
    return nullptr;
}

bool FocusRing::init() {
    return Node::init();
}

void FocusRing::onEnter() {
    Node::onEnter();
}

void FocusRing::onExit() {
    // Also resets awakeInterval_, so a later request schedules a new timer instead of matching the
    // old interval.
    askForFrames(-1);
    Node::onExit();
}

// Empty on purpose: only its being scheduled matters.
void FocusRing::keepAwake(float) {}

// A negative interval means no timer. Asking again for the current interval changes nothing, so
// calling this every update doesn't restart the timer.
void FocusRing::askForFrames(float interval) {
    if (interval == awakeInterval_)
        return;
    if (awakeInterval_ >= 0)
        unschedule(&FocusRing::keepAwake);
    awakeInterval_ = interval;
    if (interval >= 0)
        schedule(&FocusRing::keepAwake, interval);
}

bool FocusRing::computeOuter(Rect& outer) const {
    const FocusManager& focus = FocusManager::shared();
    Rect box;
    if (!focus.getFocusBox(box))
        return false;
    float grow = 0;
    if (isPulsing()) {
        // Squaring the sine keeps the growth between 0 and kPulseGrowth: it peaks at half of each
        // swell and is back to 0 at the swell's end.
        const float s = std::sin(kPi * kPulses * pulseElapsed_ / kPulseSeconds);
        grow = kPulseGrowth * s * s;
    }
    // Room for the three bands, which draw lays inwards from the outer edge, plus the gap to the
    // target.
    const float margin = kGap + 3 * kBand + grow;
    box = Rect(box.getMinX() - margin, box.getMinY() - margin, box.size.width + 2 * margin,
               box.size.height + 2 * margin);
    // Kept inside the window, so a target at the edge still shows its whole ring.
    const Size window = Director::getInstance()->getWinSize();
    const float minX = std::max(box.getMinX(), 0.0f);
    const float minY = std::max(box.getMinY(), 0.0f);
    const float maxX = std::min(box.getMaxX(), window.width);
    const float maxY = std::min(box.getMaxY(), window.height);
    // A target wholly outside the window gives a negative extent here, so it gets no ring.
    if (maxX - minX < 1 || maxY - minY < 1)
        return false;
    // Whole units, so a tiny drift of the target often leaves the box equal and costs no redraw.
    outer =
        Rect(std::round(minX), std::round(minY), std::round(maxX - minX), std::round(maxY - minY));
    return true;
}

// The back key held on the first screen: a square ring in the window's middle whose band
// fills clockwise from the top-left corner, in whole steps.
bool FocusRing::computeQuit(float& filled) const {
    const float progress = FocusManager::shared().getQuitHoldProgress();
    if (!(progress > 0))
        return false;
    // Rounded down to a step, so update sees a change only when a step completes. It can be 0
    // while the square is already shown, still all dark.
    filled = std::floor(progress * kQuitSteps) / kQuitSteps;
    return true;
}

Rect FocusRing::quitSquare() {
    const Size window = Director::getInstance()->getWinSize();
    // A quarter of the shorter side: an 800 by 600 window gives a side of 150, placed at (325,
    // 225).
    const float side = std::round(std::min(window.width, window.height) * 0.25f);
    return Rect(std::round((window.width - side) / 2), std::round((window.height - side) / 2), side,
                side);
}

void FocusRing::drawQuit(Renderer& renderer, float filled) const {
    const Rect square = quitSquare();
    const float side = square.size.width;
    const float x = square.getMinX(), y = square.getMinY();
    const float band = std::max(8.0f, std::round(side / 10));
    drawFrame(renderer, Rect(x, y, side, side), band, kDark);
    // The four sides in turn: top (left to right), right (down), bottom (right to left), left.
    float left = filled * 4;
    const float inner = side - 2 * band;
    // Each call takes one side's share and leaves the rest, so the calls must keep the order of
    // the sides. With filled at 0.6, left starts at 2.4 and the shares are 1, 1, 0.4 and 0.
    const auto part = [&left]() {
        const float p = std::min(1.0f, std::max(0.0f, left));
        left -= 1;
        return p;
    };
    float p = part();
    if (p > 0)
        renderer.fillRect(Size(side * p, band), Affine::make(1, 0, 0, 1, x, y + side - band),
                          kBright);
    p = part();
    // y runs up, so the bar's lower end drops as p grows. Its length is inner because the corners
    // belong to the top and bottom bars.
    if (p > 0)
        renderer.fillRect(Size(band, inner * p),
                          Affine::make(1, 0, 0, 1, x + side - band, y + band + inner * (1 - p)),
                          kBright);
    p = part();
    if (p > 0)
        renderer.fillRect(Size(side * p, band), Affine::make(1, 0, 0, 1, x + side * (1 - p), y),
                          kBright);
    p = part();
    if (p > 0)
        renderer.fillRect(Size(band, inner * p), Affine::make(1, 0, 0, 1, x, y + band), kBright);
}

void FocusRing::update(float dt) {
    // Must come first: it may move the focus or advance the quit hold, which the checks below
    // read.
    FocusManager::shared().update(dt);
    float quit = 0;
    const bool quitShown = computeQuit(quit);
    if (quitShown != quitShown_ || quit != quitFilled_) {
        quitShown_ = quitShown;
        quitFilled_ = quit;
        ++changes_;
        markFrameDirty();
    }
    if (isPulsing())
        pulseElapsed_ = std::min(pulseElapsed_ + dt, kPulseSeconds);
    Rect outer;
    const bool shown = computeOuter(outer);
    // The boxes are compared only when a ring is shown, because computeOuter leaves outer unset
    // when it returns false.
    if (shown != shown_ || (shown && !(outer == outer_))) {
        shown_ = shown;
        outer_ = outer;
        ++changes_;
        markFrameDirty();
    }
    // Frames of its own only while it moves or scans; a still ring lets the host sleep.
    if ((shown_ && isPulsing()) || quitShown_)
        askForFrames(0);
    else if (FocusManager::shared().isScanning())
        askForFrames(kScanWake);
    else
        askForFrames(-1);
}

// The area draw would paint now: the ring, the quit square, or the smallest box around both; false
// when there is neither.
bool FocusRing::getDrawnBox(const Affine&, Rect& box) const {
    const bool ring = computeOuter(box);
    float filled = 0;
    if (!computeQuit(filled))
        return ring;
    const Rect square = quitSquare();
    if (!ring) {
        box = square;
        return true;
    }
    const float minX = std::min(box.getMinX(), square.getMinX());
    const float minY = std::min(box.getMinY(), square.getMinY());
    const float maxX = std::max(box.getMaxX(), square.getMaxX());
    const float maxY = std::max(box.getMaxY(), square.getMaxY());
    box = Rect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

void FocusRing::draw(Renderer& renderer, const Affine&) {
    float quit = 0;
    if (computeQuit(quit))
        drawQuit(renderer, quit);
    // Measured again: the target may have moved since this frame's update (a sliding row).
    Rect outer;
    if (!computeOuter(outer))
        return;
    // Dark, bright, dark from the outside in, so the bright band has a dark edge on both sides
    // whatever lies behind it.
    drawFrame(renderer, outer, kBand, kDark);
    drawFrame(renderer, inset(outer, kBand), kBand, kBright);
    drawFrame(renderer, inset(outer, 2 * kBand), kBand, kDark);
}

}  // namespace engine
