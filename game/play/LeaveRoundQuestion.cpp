// SPDX-License-Identifier: GPL-3.0-or-later
// The leave-this-round question: layout and its two buttons.
#include "game/play/LeaveRoundQuestion.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/input/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"

namespace {

// Shows a yes/no panel above the screen and answers it by touch or through the focus list.
// create() runs init(), which builds the shade, the panel and both buttons, then turns on
// swallowing touches. touchBegan remembers the button under the finger, and touchEnded acts only
// if the finger lifts on that same button. Yes runs the callback given to create(), while No
// removes the layer.
constexpr const char* kFont = "AmericanTypewriter-Bold.ttf";
constexpr const char* kClick = "main_button (mp3cut).mp3";
const engine::Color4B kShade(0, 0, 0, 150);
const engine::Color4B kPanel(255, 250, 240, 255);
const engine::Color4B kYes(198, 40, 40, 255);
const engine::Color4B kNo(46, 125, 50, 255);
const engine::Color3B kDarkText(51, 51, 51);
const engine::Color3B kLightText(255, 255, 255);

}  // namespace

LeaveRoundQuestion* LeaveRoundQuestion::create(std::function<void()> onYes) {
    auto* question = new LeaveRoundQuestion();
    question->onYes = std::move(onYes);
    if (question->init()) {
        question->autorelease();
        return question;
    }
    // Drops the only reference when init() fails, so the caller gets null and nothing is left
    // behind.
    question->release();
    return nullptr;
}

bool LeaveRoundQuestion::init() {
    if (!Layer::init())
        return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The smaller ratio keeps the whole panel in view. At 1920 x 1080 the ratios are 1.875 and
    // about 1.406, so s is 1.406 and the panel is about 984 x 591.
    const float s = std::min(win.width / 1024, win.height / 768);
    const float cx = win.width / 2, cy = win.height / 2;
    if (engine::LayerColor* shade = engine::LayerColor::create(kShade))
        addChild(shade, 0);
    if (engine::LayerColor* panel = engine::LayerColor::create(kPanel, 700 * s, 420 * s)) {
        // A colour layer is placed by its lower left corner, hence half of 700 and half of 420 are
        // taken off the centre.
        panel->setPosition(cx - 350 * s, cy - 210 * s);
        addChild(panel, 1);
    }
    if (engine::LabelTTF* text = engine::LabelTTF::create("Leave this round?", kFont, 52 * s)) {
        text->setColor(kDarkText);
        text->setPosition(cx, cy + 110 * s);
        addChild(text, 2);
    }
    // Buttons are 260 wide and centred 160 from the middle, so they cover 30 to 290 on either
    // side: a gap of 60 between them and 60 to the panel's edge, all times s.
    yes = makeButton("Yes", kYes, cx - 160 * s, cy - 70 * s, s);
    no = makeButton("No", kNo, cx + 160 * s, cy - 70 * s, s);
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The shade, panel and text may be missing, but without both buttons the question could not be
    // answered, so creation fails.
    return yes && no;
}

engine::LayerColor* LeaveRoundQuestion::makeButton(const char* text, const engine::Color4B& colour,
                                                   float x, float y, float s) {
    const float w = 260 * s, h = 170 * s;
    engine::LayerColor* button = engine::LayerColor::create(colour, w, h);
    if (!button)
        return nullptr;
    button->setPosition(x - w / 2, y - h / 2);
    if (engine::LabelTTF* label = engine::LabelTTF::create(text, kFont, 64 * s)) {
        label->setColor(kLightText);
        // The label is a child of the button, so its position counts from the button's corner, not
        // from the window's.
        label->setPosition(w / 2, h / 2);
        button->addChild(label);
    }
    addChild(button, 2);
    return button;
}

// Tests world bounds, because the touch point is not in this layer's space. A point on neither
// button gives null.
engine::Node* LeaveRoundQuestion::buttonAt(const engine::Vec2& point) const {
    for (engine::Node* button : {static_cast<engine::Node*>(yes), static_cast<engine::Node*>(no)}) {
        if (button && engine::FocusList::worldBounds(button).containsPoint(point))
            return button;
    }
    return nullptr;
}

// Every touch is the question's: what lies behind stays untouched.
bool LeaveRoundQuestion::touchBegan(engine::Touch* touch, engine::Event*) {
    pressed = buttonAt(touch->getLocation());
    return true;
}

void LeaveRoundQuestion::touchEnded(engine::Touch* touch, engine::Event*) {
    engine::Node* button = buttonAt(touch->getLocation());
    // Sliding from Yes to No, or starting beside the buttons, does nothing and leaves the question
    // open. pressed may then stay set, but the next touchBegan overwrites it.
    if (!button || button != pressed)
        return;
    pressed = nullptr;
    engine::AudioEngine::shared().playEffect(kClick);
    const engine::Ptr<LeaveRoundQuestion> hold(this);  // removing may free it
    if (button == yes) {
        // This branch does not remove the question itself; what happens to it is up to the
        // callback.
        if (onYes)
            onYes();
        return;
    }
    removeFromParent();
}

// Keys, a controller, a switch ---------------------------------------------

void LeaveRoundQuestion::collectFocusTargets(engine::FocusList& list) {
    list.add(yes);
    list.add(no);
}

engine::Node* LeaveRoundQuestion::getFocusStart() const {
    return no;
}

// Same button as the focus start, so neither the start nor the back item is the one that leaves
// the round.
engine::Node* LeaveRoundQuestion::getFocusBackItem() const {
    return no;
}
