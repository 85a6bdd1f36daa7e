// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-up gate's states, layout and drawing (coloured layers and labels).
#include "hosts/desktop/GrownUpGate.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "game/app/Language.h"

namespace {

// Draws and runs a quiz panel over the game: open picks a question, builds or refreshes the labels
// and makes the node the director's host overlay. touchBegan claims one key for one finger, and
// touchEnded hands that key to press, which collects digits and judges the answer once two are in.
// Both ways out, passing and cancelling, go through close, which gives the overlay up. The drawn
// nodes are kept between openings, so whatever changes the question or the typed digits has to
// refresh the labels as well.
constexpr const char* kFont = "AmericanTypewriter-Bold.ttf";
// Sizes on the 1024 x 768 grid, scaled with the window's smaller factor.
constexpr float kPanelWidth = 560, kPanelHeight = 680;
constexpr float kKeyWidth = 104, kKeyHeight = 74, kKeyGap = 14;
constexpr float kDigitBox = 72;
constexpr float kTextMargin = 20,
                kKeyMargin = 6;  // words keep this far from the panel's, a key's, edge
const engine::Color4B kShade(0, 0, 0, 170);
const engine::Color4B kPanel(255, 250, 240, 255);
const engine::Color4B kKey(46, 125, 50, 255);
const engine::Color4B kKeyDown(129, 199, 132, 255);
const engine::Color4B kSideKey(96, 106, 120, 255);
const engine::Color4B kDigitBack(255, 255, 255, 255);
const engine::Color4B kDigitRim(46, 125, 50, 255);
const engine::Color3B kDarkText(51, 51, 51);
const engine::Color3B kQuestionText(30, 70, 150);
const engine::Color3B kWrongText(190, 50, 40);
const engine::Color3B kLightText(255, 255, 255);

// Notes are held in English and go through Language::word when drawn, so the code passes these
// constants around and never a translated text.
constexpr const char* kRestNote = "Tap outside or press Escape to go back";
constexpr const char* kWrongNote = "Not that one. Here is a new question.";
// The question in the chosen language: {1} and {2} stand for its number words.
constexpr const char* kQuestion = "What is {1} times {2}?";

engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, float size,
                           const engine::Vec2& at, const engine::Color3B& color,
                           const std::string& font = kFont) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, font, size);
    if (!label)
        return nullptr;  // the font's absence is logged by the label
    label->setColor(color);
    label->setPosition(at);
    // Text at 4 stays above everything else layOut adds: shade 0, panel 1, keys and box rims 2,
    // box middles 3.
    parent->addChild(label, 4);
    return label;
}

// Words in the chosen language's font, kept inside width (a longer translation shrinks, then
// wraps); the digits stay in the game's own font.
engine::LabelTTF* addWords(engine::Node* parent, const char* english, float size,
                           const engine::Vec2& at, const engine::Color3B& color, float width,
                           float height = 0) {
    engine::LabelTTF* label = addLabel(parent, Language::shared().word(english), size, at, color,
                                       Language::shared().font(kFont));
    if (label)
        label->setFitBox(engine::Size(width, height > 0 ? height : size * 2.2f), size * 0.5f);
    return label;
}

// Swaps only the first occurrence of the mark; a text without it comes back unchanged.
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    const size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), by);
    return text;
}

bool isDigit(int key) {
    return key >= 0 && key <= 9;
}

}  // namespace

// On success the creation reference goes to the autorelease pool, so whoever keeps the gate needs
// a reference of its own.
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
    wrongAnswers_ = 0;
    // Has to come before the labels are written below, since both branches draw question_ and
    // typed_ as they are now.
    askNew();
    // Laid out once per window size; a later opening only changes the words.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The language counts as well as the size, because fonts and the fixed labels (heading, Clear,
    // Close) are set only in layOut.
    if (!(win == laidOutFor_) || Language::shared().getCode() != laidOutIn_) {
        layOut();
        laidOutFor_ = win;
        laidOutIn_ = Language::shared().getCode();
    } else {
        // Puts the resting note back, which a wrong answer in the last opening may have replaced,
        // and blanks the digit boxes.
        showQuestion(kRestNote, kDarkText);
    }
    state_ = State::Answering;
    engine::log("Share: grown-up gate opened");
    engine::log("Share: grown-up gate asks \"%s\"", question_.getText().c_str());
    engine::Director::getInstance()->setHostOverlay(this);
}

void GrownUpGate::cancel() {
    if (!isOpen())
        return;
    engine::log("Share: grown-up gate closed, nothing shared");
    close();
}

// Shared by cancel and a right answer, so it neither logs nor runs the pass handler; the callers
// do that.
void GrownUpGate::close() {
    state_ = State::Closed;
    typed_.clear();
    // The key layers outlive this opening, so a key still held down would otherwise show its
    // pressed colour next time.
    if (pressedKey_ >= 0)
        showPressed(pressedKey_, KeyLook::Up);
    pressedKey_ = -1;
    // The director lets go of the overlay; whoever made the gate still holds it.
    engine::Director::getInstance()->setHostOverlay(nullptr);
}

void GrownUpGate::askNew() {
    question_.next(uint32_t(questions_()));
    typed_.clear();
}

// Touches ---------------------------------------------------------------------

int GrownUpGate::keyAt(const engine::Vec2& at) const {
    for (int k = 0; k < kKeyCount; ++k) {
        if (keyAreas_[k].containsPoint(at))
            return k;
    }
    // On the panel but in a gap between keys: touchBegan ignores it and the gate stays open.
    return -1;
}

void GrownUpGate::touchBegan(int64_t id, const engine::Vec2& at) {
    if (state_ != State::Answering || pressedKey_ >= 0)
        return;  // another finger while one presses: the first one decides
    // Leaving by a tap outside happens as the finger comes down, unlike a key, which waits for the
    // lift.
    if (!panelArea_.containsPoint(at)) {
        cancel();
        return;
    }
    const int key = keyAt(at);
    if (key < 0)
        return;
    pressedKey_ = key;
    presser_ = id;
    showPressed(key, KeyLook::Down);
}

// Sliding off the key only changes its colour; the key stays claimed, so sliding back lights it
// again and a lift there still counts.
void GrownUpGate::touchMoved(int64_t id, const engine::Vec2& at) {
    if (pressedKey_ < 0 || id != presser_)
        return;
    showPressed(pressedKey_,
                keyAreas_[pressedKey_].containsPoint(at) ? KeyLook::Down : KeyLook::Up);
}

void GrownUpGate::touchEnded(int64_t id, const engine::Vec2& at) {
    if (pressedKey_ < 0 || id != presser_)
        return;
    const int key = pressedKey_;
    // Cleared before press runs, so that close finds no key left to restore and the next finger is
    // accepted.
    pressedKey_ = -1;
    showPressed(key, KeyLook::Up);
    // A finger lifted anywhere else drops the press, which lets a player back out of a wrong key.
    if (keyAreas_[key].containsPoint(at))
        press(key);
}

void GrownUpGate::touchesCancelled() {
    if (pressedKey_ >= 0)
        showPressed(pressedKey_, KeyLook::Up);
    pressedKey_ = -1;
}

void GrownUpGate::press(int key) {
    if (key == kCloseKey) {
        cancel();
        return;
    }
    if (key == kClearKey) {
        typed_.clear();
        showTyped();
        return;
    }
    if (!isDigit(key))
        return;
    // For six times seven, 4 makes typed_ "4", which is shown and waits; 2 makes it "42", which is
    // judged at once, with no confirming key.
    typed_.push_back(char('0' + key));
    if (int(typed_.size()) < GateQuestion::kDigits) {
        showTyped();
        return;
    }
    // typed_ holds exactly two digit characters here, so stoi can neither throw nor overflow.
    if (std::stoi(typed_) == question_.getAnswer()) {
        engine::log("Share: grown-up gate passed");
        // Closing comes before the handler, because close sets the director's overlay to null and
        // would otherwise remove one the handler had just put up.
        close();
        if (onPassed_)
            onPassed_();
        return;
    }
    // Wrong: a new question, so trying every answer to one question is no way through.
    ++wrongAnswers_;
    // Also empties typed_, so the two wrong digits are gone before showQuestion redraws the boxes.
    askNew();
    engine::log("Share: grown-up gate asks \"%s\"", question_.getText().c_str());
    showQuestion(kWrongNote, kWrongText);
}

void GrownUpGate::showQuestion(const char* note, const engine::Color3B& noteColour) {
    if (questionLabel_)
        questionLabel_->setString(getShownQuestion());
    if (noteLabel_) {
        noteLabel_->setString(Language::shared().word(note));
        noteLabel_->setColor(noteColour);
    }
    showTyped();
}

// Layout ----------------------------------------------------------------------

void GrownUpGate::layOut() {
    removeAllChildren();
    // These arrays point at children just removed and no longer kept alive by this node; nulling
    // them keeps showTyped and showPressed off them until they are filled again.
    std::fill(std::begin(keys_), std::end(keys_), nullptr);
    std::fill(std::begin(digitLabels_), std::end(digitLabels_), nullptr);
    std::fill(std::begin(keyLabels_), std::end(keyLabels_), nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The smaller factor keeps the whole panel inside the window: 2048 x 768 gives min(2, 1) = 1,
    // so the panel stays 560 x 680 and only the margins at the sides grow.
    const float s = std::min(win.width / 1024.0f, win.height / 768.0f);
    const float cx = win.width / 2, cy = win.height / 2;

    addChild(engine::LayerColor::create(kShade, win.width, win.height), 0);
    // At 1024 x 768 this spans x 232 to 792 and y 44 to 724. touchBegan tests against the same
    // rectangle, so the drawn panel and the area that keeps the gate open agree.
    panelArea_ = engine::Rect(cx - kPanelWidth * s / 2, cy - kPanelHeight * s / 2, kPanelWidth * s,
                              kPanelHeight * s);
    engine::LayerColor* panel =
        engine::LayerColor::create(kPanel, panelArea_.size.width, panelArea_.size.height);
    panel->setPosition(panelArea_.origin);
    addChild(panel, 1);

    const float lineWidth = (kPanelWidth - kTextMargin * 2) * s;
    // The heading keeps below the panel's top edge (a tall script's line is shrunk to it).
    addWords(this, "Ask a grown-up", 44 * s, {cx, cy + 296 * s}, kDarkText, lineWidth,
             (kPanelHeight / 2 - 296 - 4) * 2 * s);
    addWords(this, "To go on, type the answer:", 24 * s, {cx, cy + 248 * s}, kDarkText, lineWidth);
    // Created with the {1} and {2} marks still in it, then overwritten with the filled-in
    // question; addWords has set the fit box by then.
    questionLabel_ =
        addWords(this, kQuestion, 34 * s, {cx, cy + 204 * s}, kQuestionText, lineWidth);
    if (questionLabel_)
        questionLabel_->setString(getShownQuestion());

    // The two answer boxes: a rim, a white middle, the digit typed.
    for (int i = 0; i < GateQuestion::kDigits; ++i) {
        // Centres 92 apart with boxes 72 wide leave a gap of 20 between the two, before scaling.
        const float x = cx + (i == 0 ? -46 : 46) * s, y = cy + 134 * s;
        const float rim = 4 * s, box = kDigitBox * s;
        engine::LayerColor* outer = engine::LayerColor::create(kDigitRim, box, box);
        outer->setPosition(x - box / 2, y - box / 2);
        addChild(outer, 2);
        engine::LayerColor* inner =
            engine::LayerColor::create(kDigitBack, box - 2 * rim, box - 2 * rim);
        inner->setPosition(x - box / 2 + rim, y - box / 2 + rim);
        addChild(inner, 3);
        digitLabels_[i] = addLabel(this, " ", 44 * s, {x, y}, kDarkText);
    }

    // 1 2 3 / 4 5 6 / 7 8 9 / Clear 0 Close
    const int order[kKeyCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, kClearKey, 0, kCloseKey};
    const float top = cy + 40 * s;
    for (int i = 0; i < kKeyCount; ++i) {
        // The arrays are indexed by key number, not by place on the pad. Place 9 holds key 10
        // (Clear): column 9 % 3 - 1 = -1 and row 9 / 3 = 3, so it sits 118 left of the centre and
        // 264 below the top row, before scaling.
        const int key = order[i];
        const float x = cx + float(i % 3 - 1) * (kKeyWidth + kKeyGap) * s;
        const float y = top - float(i / 3) * (kKeyHeight + kKeyGap) * s;
        keyAreas_[key] = engine::Rect(x - kKeyWidth * s / 2, y - kKeyHeight * s / 2, kKeyWidth * s,
                                      kKeyHeight * s);
        keys_[key] = engine::LayerColor::create(isDigit(key) ? kKey : kSideKey, kKeyWidth * s,
                                                kKeyHeight * s);
        keys_[key]->setPosition(keyAreas_[key].origin);
        addChild(keys_[key], 2);
        if (isDigit(key))
            addLabel(this, std::string(1, char('0' + key)), 40 * s, {x, y}, kLightText);
        else
            keyLabels_[key == kClearKey ? 0 : 1] =
                addWords(this, key == kClearKey ? "Clear" : "Close", 24 * s, {x, y}, kLightText,
                         (kKeyWidth - kKeyMargin * 2) * s);
    }
    noteLabel_ = addWords(this, kRestNote, 19 * s, {cx, cy - 316 * s}, kDarkText, lineWidth);
    showTyped();
}

// Fills the boxes from the left and writes a space into those without a digit, which also wipes
// what an earlier question left there.
void GrownUpGate::showTyped() {
    for (int i = 0; i < GateQuestion::kDigits; ++i) {
        if (digitLabels_[i])
            digitLabels_[i]->setString(i < int(typed_.size()) ? typed_.substr(size_t(i), 1) : " ");
    }
}

// The null check covers a gate that has not been laid out yet.
void GrownUpGate::showPressed(int key, KeyLook look) {
    if (key < 0 || key >= kKeyCount || !keys_[key])
        return;
    keys_[key]->setFillColor(look == KeyLook::Down ? kKeyDown : isDigit(key) ? kKey : kSideKey);
}

// Number words are translated one by one and put in by mark, not by position, so a translation may
// place {2} before {1}.
std::string GrownUpGate::getShownQuestion() const {
    const Language& language = Language::shared();
    const std::string left = language.word(GateQuestion::numberWord(question_.getLeft()));
    const std::string right = language.word(GateQuestion::numberWord(question_.getRight()));
    return replaced(replaced(language.word(kQuestion), "{1}", left), "{2}", right);
}
