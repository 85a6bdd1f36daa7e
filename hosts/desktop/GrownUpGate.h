// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-up gate: shown over the game before the desktop host shares anything or opens the
// grown-ups' settings. It asks a sum in words ("six times seven") whose answer is typed on a
// keypad as two digits: a child who cannot read cannot answer it, and random taps are right
// about once in a hundred answers. A wrong answer brings a new question. A tap outside the
// panel, the Close key or Escape closes it. While it is open the host gives it every touch and
// key, so nothing reaches the game behind it; the game's own timers go on.
//
// States and the calls behind each change:
//   Closed    --open()-----------------------------------> Answering (a new question)
//   Answering --touchEnded() on a digit, second digit right--> Closed, then the pass handler runs
//   Answering --touchEnded() on a digit, second digit wrong--> Answering (a new question)
//   Answering --touchBegan() outside the panel, Close, cancel()--> Closed, nothing passed
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "hosts/desktop/GateQuestion.h"

namespace engine {
class LabelTTF;
class LayerColor;
}  // namespace engine

class GrownUpGate : public engine::Node {
  public:
    enum class State { Closed, Answering };
    // The keypad: ten digits, Clear and Close.
    static constexpr int kClearKey = 10;
    static constexpr int kCloseKey = 11;
    static constexpr int kKeyCount = 12;

    static GrownUpGate* create();
    bool init() override;

    void setOnPassed(std::function<void()> handler) { onPassed_ = std::move(handler); }
    // The questions come from the gate's own generator, seeded at random, so the game's
    // replayable numbers are left alone; tests seed it.
    void seedQuestions(uint32_t seed) { questions_.seed(seed); }

    // Lays itself out for the window, asks a new question and shows itself above the game (a
    // second request while open changes nothing).
    void open();
    void cancel();
    bool isOpen() const { return state_ != State::Closed; }
    State getState() const { return state_; }
    const GateQuestion& getQuestion() const { return question_; }
    // The question as drawn, in the chosen language ("What is six times seven?"); the log line
    // keeps the English words.
    std::string getShownQuestion() const;
    // The drawn words: the question, the note under the keypad, Clear and Close (null before
    // the first opening).
    const engine::LabelTTF* getQuestionLabel() const { return questionLabel_; }
    const engine::LabelTTF* getNoteLabel() const { return noteLabel_; }
    const engine::LabelTTF* getKeyLabel(int key) const {
        return key == kClearKey ? keyLabels_[0] : key == kCloseKey ? keyLabels_[1] : nullptr;
    }
    // The digits typed so far for this question ("", "4").
    const std::string& getTyped() const { return typed_; }
    int getWrongAnswers() const { return wrongAnswers_; }
    // Key k (0..9 the digits, kClearKey, kCloseKey) and the panel, in window coordinates (y up).
    const engine::Rect& getKeyArea(int key) const { return keyAreas_[key]; }
    const engine::Rect& getPanelArea() const { return panelArea_; }

    // Fingers (any id; the mouse is one) in window coordinates, y up. A key acts when the
    // finger that pressed it is lifted on it.
    void touchBegan(int64_t id, const engine::Vec2& at);
    void touchMoved(int64_t id, const engine::Vec2& at);
    void touchEnded(int64_t id, const engine::Vec2& at);
    void touchesCancelled();

  private:
    void close();
    void layOut();
    void askNew();
    void press(int key);
    void showTyped();
    void showQuestion(const char* note, const engine::Color3B& noteColour);
    enum class KeyLook { Up, Down };
    void showPressed(int key, KeyLook look);
    int keyAt(const engine::Vec2& at) const;

    State state_ = State::Closed;
    GateQuestion question_;
    std::mt19937 questions_{std::random_device{}()};
    std::string typed_;
    int wrongAnswers_ = 0;
    int pressedKey_ = -1;  // the key under the finger that pressed it, -1 when none
    int64_t presser_ = 0;
    engine::Size laidOutFor_;
    std::string laidOutIn_;  // the language the words were laid out in
    engine::Rect panelArea_;
    engine::Rect keyAreas_[kKeyCount];
    std::function<void()> onPassed_;
    // Children: kept alive by the node tree.
    engine::LayerColor* keys_[kKeyCount] = {};
    engine::LabelTTF* questionLabel_ = nullptr;
    engine::LabelTTF* noteLabel_ = nullptr;
    engine::LabelTTF* digitLabels_[GateQuestion::kDigits] = {};
    engine::LabelTTF* keyLabels_[2] = {};  // Clear, Close
};
