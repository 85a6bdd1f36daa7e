// The grown-up gate's states, layout and drawing (coloured layers and labels).
#include "hosts/desktop/GrownUpGate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"

namespace {

constexpr const char* kFont = "AmericanTypewriter-Bold.ttf";
// Sizes on the 1024 x 768 grid, scaled with the window's smaller factor.
constexpr float kPanelWidth = 640, kPanelHeight = 380;
constexpr float kButtonWidth = 400, kButtonHeight = 110;
constexpr float kProgressSteps = 30;  // the bar grows ten times a second
const engine::Color4B kShade(0, 0, 0, 170);
const engine::Color4B kPanel(255, 250, 240, 255);
const engine::Color4B kButton(46, 125, 50, 255);
const engine::Color4B kProgress(129, 199, 132, 255);
const engine::Color3B kDarkText(51, 51, 51);
const engine::Color3B kLightText(255, 255, 255);

constexpr const char* kHoldText = "Hold here";
constexpr const char* kKeepHoldingText = "Keep holding...";

engine::LabelTTF* addLabel(engine::Node* parent, const char* text, float size,
                           const engine::Vec2& at, const engine::Color3B& color) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, kFont, size);
    if (!label)
        return nullptr;  // the font's absence is logged by the label
    label->setColor(color);
    label->setPosition(at);
    parent->addChild(label, 3);
    return label;
}

}  // namespace

GrownUpGate* GrownUpGate::create() {
    auto* gate = new GrownUpGate();
    if (gate->init()) {
        gate->autorelease();
        return gate;
    }
    gate->release();
    return nullptr;
}

bool GrownUpGate::init() {
    return Node::init();
}

void GrownUpGate::open() {
    if (isOpen())
        return;
    layOut();
    state_ = State::Waiting;
    held_ = 0;
    showProgress();
    engine::log("Share: grown-up gate opened");
    engine::Director::getInstance()->setHostOverlay(this);
}

void GrownUpGate::cancel() {
    if (!isOpen())
        return;
    engine::log("Share: grown-up gate closed, nothing shared");
    close();
}

void GrownUpGate::close() {
    state_ = State::Closed;
    held_ = 0;
    unscheduleUpdate();
    // The director lets go of the overlay; whoever made the gate still holds it.
    engine::Director::getInstance()->setHostOverlay(nullptr);
}

void GrownUpGate::touchBegan(int64_t id, const engine::Vec2& at) {
    if (state_ == State::Holding)
        return;  // another finger while one holds: the hold goes on
    if (state_ != State::Waiting)
        return;
    if (!holdArea_.containsPoint(at)) {
        cancel();
        return;
    }
    state_ = State::Holding;
    holder_ = id;
    held_ = 0;
    showProgress();
    scheduleUpdate();  // only a hold needs frames: an open gate at rest lets the host sleep
}

void GrownUpGate::touchMoved(int64_t id, const engine::Vec2& at) {
    if (state_ == State::Holding && id == holder_ && !holdArea_.containsPoint(at))
        stopHolding();
}

void GrownUpGate::touchEnded(int64_t id, const engine::Vec2& at) {
    (void)at;
    if (state_ == State::Holding && id == holder_)
        stopHolding();
}

void GrownUpGate::touchesCancelled() {
    if (state_ == State::Holding)
        stopHolding();
}

void GrownUpGate::stopHolding() {
    state_ = State::Waiting;
    held_ = 0;
    unscheduleUpdate();
    showProgress();
}

void GrownUpGate::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void GrownUpGate::update(float dt) {
    if (state_ != State::Holding || !(dt > 0))
        return;
    held_ = std::min(kHoldSeconds, held_ + dt);
    showProgress();
    if (held_ < kHoldSeconds)
        return;
    engine::log("Share: grown-up gate passed");
    close();
    if (onPassed_)
        onPassed_();
}

// Layout ----------------------------------------------------------------------

void GrownUpGate::layOut() {
    removeAllChildren();
    button_ = nullptr;
    progress_ = nullptr;
    buttonLabel_ = nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float s = std::min(win.width / 1024.0f, win.height / 768.0f);
    const float cx = win.width / 2, cy = win.height / 2;

    addChild(engine::LayerColor::create(kShade, win.width, win.height), 0);
    engine::LayerColor* panel =
        engine::LayerColor::create(kPanel, kPanelWidth * s, kPanelHeight * s);
    panel->setPosition(cx - kPanelWidth * s / 2, cy - kPanelHeight * s / 2);
    addChild(panel, 1);

    holdArea_ =
        engine::Rect(cx - kButtonWidth * s / 2, cy - 120 * s, kButtonWidth * s, kButtonHeight * s);
    button_ = engine::LayerColor::create(kButton, holdArea_.size.width, holdArea_.size.height);
    button_->setPosition(holdArea_.origin);
    addChild(button_, 2);
    progress_ = engine::LayerColor::create(kProgress, 0, holdArea_.size.height);
    progress_->setPosition(holdArea_.origin);
    addChild(progress_, 2);

    addLabel(this, "Ask a grown-up", 52 * s, {cx, cy + 130 * s}, kDarkText);
    addLabel(this, "To share the game, hold the button", 28 * s, {cx, cy + 60 * s}, kDarkText);
    addLabel(this, "for 3 seconds.", 28 * s, {cx, cy + 22 * s}, kDarkText);
    buttonLabel_ =
        addLabel(this, kHoldText, 40 * s, {holdArea_.getMidX(), holdArea_.getMidY()}, kLightText);
    addLabel(this, "Tap outside or press Escape to go back", 20 * s, {cx, cy - 160 * s}, kDarkText);
}

void GrownUpGate::showProgress() {
    // In whole steps: each step is one frame to draw, a smooth bar would be every frame.
    const float done = std::floor(held_ / kHoldSeconds * kProgressSteps) / kProgressSteps;
    if (progress_)
        progress_->setContentSize(engine::Size(holdArea_.size.width * done, holdArea_.size.height));
    if (buttonLabel_)
        buttonLabel_->setString(state_ == State::Holding ? kKeepHoldingText : kHoldText);
}
