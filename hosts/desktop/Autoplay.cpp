// SPDX-License-Identifier: GPL-3.0-or-later
// Self-play for demos and soak runs.
#include "hosts/desktop/Autoplay.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameShape.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"

namespace {

// Works as a small loop driven by step(): it first plays out the touches waiting in queue_, then
// looks at which screen and popup are showing, and when the pause has run out lets decide()
// choose. decide() sends nothing itself; tap() and drag() fill the queue, and send() passes its
// entries to the view on later frames. screen_ and popup_ carry what step() saw over to decide().
// Every random choice draws on random_, so the order of the draws is part of what makes a seeded
// run repeat.
constexpr int kFinger = 7;
constexpr int kPopupTag = 50;
// A child looks before tapping: between these many seconds per tap.
constexpr double kShortestPause = 0.5;
constexpr double kLongestPause = 1.3;
// Level select and the chooser need their entrance over before taps count.
constexpr double kSettleSeconds = 1.8;

}  // namespace

// Seeds 0 and 1 give the same run.
Autoplay::Autoplay(uint32_t seed) : random_(seed == 0 ? 1u : seed) {}

// Each call uses up numbers from random_, so an added or dropped call shifts all later choices of
// a seeded run.
double Autoplay::nextPause() {
    std::uniform_real_distribution<double> pause(kShortestPause, kLongestPause);
    return pause(random_);
}

// `centre` is filled in even when the answer is false, but not for a null node. The centre must
// lie more than 10 units inside each edge: in a window 1024 wide, x = 1013 passes and 1014 does
// not.
bool Autoplay::onScreen(const engine::Node* node, engine::Vec2& centre) {
    if (!node)
        return false;
    const engine::Size s = node->getContentSize();
    centre = node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return centre.x > 10 && centre.y > 10 && centre.x < win.width - 10 &&
           centre.y < win.height - 10;
}

void Autoplay::step(double dt) {
    // Queued touches first: a drag spreads over frames like a finger's.
    while (!queue_.empty() && queue_.front().framesLater <= 0) {
        send(queue_.front());
        queue_.pop_front();
    }
    if (!queue_.empty()) {
        // framesLater counts from the touch before it, so only the front entry is counted down.
        // After a tap's Down, the 6 of its Up falls to 5 in the same frame and reaches 0 five
        // frames later; the Up goes out on the sixth. The pause does not run meanwhile.
        --queue_.front().framesLater;
        return;
    }

    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* screen =
        scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    engine::Node* popup = screen ? screen->getChildByTag(kPopupTag) : nullptr;
    // Any change of screen or popup restarts both clocks, so a new screen gets a full pause before
    // its first tap. A results popup is counted only when it first appears, not on each frame it
    // stays.
    if (screen != screen_ || popup != popup_) {
        auto* results = dynamic_cast<RingAlert*>(popup);
        if (results && popup != popup_ && results->getRole() == RingAlert::Role::Results) {
            ++finishedRounds_;
            engine::log("Autoplay: round %d finished", finishedRounds_);
        }
        screen_ = screen;
        popup_ = popup;
        onScreenFor_ = 0;
        untilNext_ = nextPause();
    }
    onScreenFor_ += dt;
    untilNext_ -= dt;
    if (untilNext_ > 0)
        return;
    untilNext_ = nextPause();
    decide();
}

void Autoplay::decide() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Positions below are written for a 1024 by 768 window and scaled: at 2048 by 1536 the title
    // tap lands at (1692, 260).
    const float sx = win.width / 1024;
    const float sy = win.height / 768;
    auto chance = [this](double p) { return std::bernoulli_distribution(p)(random_); };
    engine::Vec2 at;

    if (dynamic_cast<const MainMenu*>(screen_)) {
        tap(engine::Vec2(846 * sx, 130 * sy));
        return;
    }

    if (auto* levels = dynamic_cast<const LevelSelect*>(screen_)) {
        if (onScreenFor_ < kSettleSeconds)
            return;
        if (auto* chooser = dynamic_cast<const RingAlert*>(popup_)) {
            const engine::Node* boxes[3] = {chooser->getPicturesBox(2), chooser->getShadowsBox(1),
                                            chooser->getReadingBox(2)};
            const engine::Node* box = boxes[std::uniform_int_distribution<int>(0, 2)(random_)];
            if (onScreen(box, at))
                tap(at);
            return;
        }
        // Drawn afresh on every call, so after a slide the next look may be for another level.
        const int level = std::uniform_int_distribution<int>(1, GameShape::kLevelCount)(random_);
        if (onScreen(levels->getLevelButton(level), at)) {
            tap(at);
        } else {
            // Not in view: slide the rows, as a child would, and look again.
            const int perRow = LevelSelect::kLevelsPerRow;
            // Uses the place within the row: with ten to a row, level 17 is place 7, past the
            // middle, so the drag goes left; level 12 is place 2 and it goes right.
            const float dx =
                (level <= perRow ? level : level - perRow) > perRow / 2 ? -360.0f : 360.0f;
            drag(engine::Vec2(win.width / 2, win.height / 2),
                 engine::Vec2(win.width / 2 + dx * sx, win.height / 2), 12);
        }
        return;
    }

    if (auto* play = dynamic_cast<const PlayScreen*>(screen_)) {
        if (auto* results = dynamic_cast<const RingAlert*>(popup_)) {
            // Pop a balloon now and then while the results show.
            const int k = std::uniform_int_distribution<int>(1, RingAlert::kBalloonCount)(random_);
            const engine::Sprite* balloon = results->getBalloon(k);
            if (balloon && balloon->isVisible() && onScreen(balloon, at))
                tap(at);
            return;
        }
        // After three wrong taps in a row it stops missing on purpose and goes for an object.
        if (chance(0.15) && play->getWrongStreak() < 3) {
            // A wrong tap somewhere in the scene, above the tool bar.
            tap(engine::Vec2(std::uniform_real_distribution<float>(150, 870)(random_) * sx,
                             std::uniform_real_distribution<float>(250, 650)(random_) * sy));
            return;
        }
        std::vector<const engine::Node*> left;
        for (int k = 1; k <= 6; ++k) {
            const engine::Sprite* object = play->getSlot(k).object.get();
            if (object && !play->isAccepted(k) && onScreen(object, at))
                left.push_back(object);
        }
        // Needed before the draw below: with an empty list, size() - 1 would wrap round to a huge
        // index.
        if (left.empty())
            return;
        const engine::Node* target =
            left[std::uniform_int_distribution<size_t>(0, left.size() - 1)(random_)];
        // Asked again because `at` still holds the centre of the last object the loop looked at,
        // not the chosen one.
        if (onScreen(target, at))
            tap(at);
    }
}

void Autoplay::tap(engine::Vec2 at) {
    queue_.push_back({0, Kind::Down, at});
    queue_.push_back({6, Kind::Up, at});  // a tenth of a second on the glass
}

// The last Move lands exactly on `to`, and the Up follows a frame later; 12 steps take 13 frames
// after the Down.
void Autoplay::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    queue_.push_back({0, Kind::Down, from});
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        queue_.push_back({1, Kind::Move, from + (to - from) * t});
    }
    queue_.push_back({1, Kind::Up, to});
}

void Autoplay::send(const Touch& touch) {
    engine::View& view = engine::View::shared();
    // The same id in each phase makes Down, Move and Up one touch to the view.
    const int ids[1] = {kFinger};
    const float xs[1] = {touch.at.x};
    // Node coordinates grow upwards: in a frame 768 high, y = 130 is sent as 638.
    const float ys[1] = {view.getFrameSize().height - touch.at.y};  // the host's y-down
    switch (touch.kind) {
        case Kind::Down:
            view.handleTouchesBegin(1, ids, xs, ys);
            break;
        case Kind::Move:
            view.handleTouchesMove(1, ids, xs, ys);
            break;
        case Kind::Up:
            view.handleTouchesEnd(1, ids, xs, ys);
            break;
    }
}
