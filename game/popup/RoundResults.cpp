// SPDX-License-Identifier: GPL-3.0-or-later
// The results' content, star write, balloons and close; RingAlert.h has the popup's states.
#include "game/popup/RoundResults.h"

#include <cmath>
#include <memory>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/HostBridge.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/popup/RingAlert.h"
#include "game/store/PendingStars.h"
#include "game/store/ProgressDatabase.h"

using engine::Vec2;

namespace {

constexpr const char* kBackdrop = "Level_completed.png";
constexpr const char* kFont = "SWEETASCANDY.TTF";

struct Grade {
    const char* text;
    const char* score;
    const char* voice;
    int stars;
};

const Grade kAPlus = {"A+", "10", "excellent1.mp3", 3};
const Grade kA = {"A", "9", "fantastic1.mp3", 2};
const Grade kBPlus = {"B+", "8", "nice1.mp3", 1};

const Grade& gradeFor(int wrongObjects) {
    if (wrongObjects <= 2)
        return kAPlus;
    if (wrongObjects <= 4)
        return kA;
    return kBPlus;
}

struct LabelPlacement {
    float fontSize;
    float dx;
    float dy;
    float rotation;
};

// The board, from the panel's centre (y up): the three stars large across its middle, the
// middle one raised, the grade and the score under them. Placed from the panel's centre, not
// the window's bottom edge, so they stay on the panel on a window of any shape.
const LabelPlacement kScoreLabel = {44, 74, -84, -30};
const LabelPlacement kOutOfLabel = {44, 96, -128, -30};
const LabelPlacement kGradeLabel = {80, -52, -104, -10};
const Vec2 kResultStars[3] = {Vec2(-178, 44), Vec2(0, 68), Vec2(178, 44)};
const engine::Color3B kGradeColour(120, 64, 200);
const engine::Color3B kScoreColour(64, 110, 210);
constexpr const char* kResultStar = "Result star.png";
constexpr const char* kResultStarEmpty = "Result star empty.png";
// Given one after another once the panel has come down, each with its own chime.
constexpr float kFirstStarAt = 0.7f;
constexpr float kStarGap = 0.55f;
constexpr const char* kStarSounds[3] = {"Star 1.mp3", "Star 2.mp3", "Star 3.mp3"};
constexpr const char* kSparklePicture = "Find sparkle.png";

// A popped balloon: its shreds in its own colour, and confetti that flies out and falls.
constexpr const char* kPopPicture = "Balloon pop.png";
constexpr const char* kConfettiPicture = "Confetti.png";
constexpr int kConfettiPieces = 10;
const engine::Color3B kBalloonColours[RoundResults::kBalloonCount] = {
    {240, 50, 60},  {255, 150, 30},  {255, 214, 20}, {70, 190, 80},  {40, 150, 240},
    {150, 80, 220}, {255, 100, 180}, {30, 200, 190}, {140, 210, 40}, {250, 110, 80}};

struct BalloonFlight {
    const char* picture;
    float x;
    float delay;
};

const BalloonFlight kBalloons[RoundResults::kBalloonCount] = {
    {"Balloon_1.png", 60, 0.1f},   {"Balloon_2.png", 120, 1.7f}, {"Balloon_3.png", 180, 1.3f},
    {"Balloon_4.png", 240, 2.7f},  {"Balloon_5.png", 300, 0.7f}, {"Balloon_6.png", 650, 0.4f},
    {"Balloon_7.png", 730, 2.1f},  {"Balloon_8.png", 800, 1.0f}, {"Balloon_9.png", 940, 2.4f},
    {"Balloon_10.png", 870, 3.0f},
};
constexpr float kBalloonStartY = -250;
constexpr float kBalloonEndY = 1025;
constexpr float kBalloonFlightSeconds = 4.0f;

}  // namespace

int RoundResults::starsFor(int wrongObjects) {
    return gradeFor(wrongObjects).stars;
}

RoundResults::RoundResults(RingAlert& owner) : popup(owner) {}

engine::Sprite* RoundResults::addBackdrop() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* panelHolder = popup.getPanelHolder();
    engine::Sprite* backdrop = engine::Sprite::create(kBackdrop);
    if (backdrop) {
        backdrop->setPosition(win.width / 2, win.height / 2);
        backdrop->setScale(popup.getScaleMin());
        panelHolder->addChild(backdrop);
    }
    // The panel's centre starts on the window's top edge and slides down to the middle.
    panelHolder->setPosition(win.width / 2, win.height);
    panelHolder->runAction(
        engine::MoveTo::create(RingAlert::kFadeSeconds, Vec2(win.width / 2, win.height / 2)));
    return backdrop;
}

// Content -----------------------------------------------------------------------

void RoundResults::build() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float scaleX = popup.getScaleXFactor();
    const float scaleY = popup.getScaleYFactor();
    const float scaleMin = popup.getScaleMin();
    engine::UserDefault& settings = engine::UserDefault::shared();
    const int wrongObjects = settings.getIntegerForKey(SettingsKey::WrongObject);
    const int level = settings.getIntegerForKey(SettingsKey::LevelNumberOfGame);
    const int subLevel = settings.getIntegerForKey(SettingsKey::LevelTypeOfimage);
    engine::log("%d", level);

    auto database = std::make_shared<ProgressDatabase>();
    database->open(ProgressDatabase::OpenFailure::Silent);
    bool gotRow = false;
    const int stored = database->readStar(level, subLevel, &gotRow);

    const Grade& grade = gradeFor(wrongObjects);
    engine::AudioEngine::shared().playEffect(grade.voice);
    scoreLabel = engine::LabelTTF::create(grade.score, kFont, kScoreLabel.fontSize);
    outOfLabel = engine::LabelTTF::create("10", kFont, kOutOfLabel.fontSize);
    gradeLabel = engine::LabelTTF::create(grade.text, kFont, kGradeLabel.fontSize);
    for (int k = 0; k < 3; ++k)
        stars[k] = engine::Sprite::create(k < grade.stars ? kResultStar : kResultStarEmpty);
    litStars = grade.stars;

    // Stars are only ever raised. A+ may always write 3; the lower grades write only over a
    // value actually read, so a failed read can never overwrite a better stored result.
    const bool write = grade.stars == 3 || (gotRow && stored <= grade.stars);
    // A star that cannot be written now (locked, full disk), or whose stored value could not
    // be read, is kept pending and written at the next database use if still higher.
    // Written once this frame has shown the popup, on the same connection: a write that
    // changes the stored value can take tens of milliseconds on a slow disk.
    const int earned = grade.stars;
    const bool unread = !write && !gotRow;
    engine::Director::getInstance()->runAfterFrame([=] {
        bool pending = unread;
        if (write) {
            // Read back after the update: a star lowered meanwhile from outside stays pending.
            const int rc = database->raiseStar(earned, level, subLevel);
            pending = rc != 0;
            if (rc != 0)
                engine::log("failed,  number%d", rc);
        }
        if (pending)
            ProgressDatabase::keepPendingStar(earned, level, subLevel);
        database->close();
        // The claim made at the round's success is stored now, or still pending as a star.
        PendingStars::shared().endRound();
        if (write || pending)
            HostBridge::storedFilesChanged();
    });

    const float cy = win.height / 2;
    auto placeLabel = [&](engine::LabelTTF* label, const LabelPlacement& at,
                          const engine::Color3B& colour) {
        if (!label)
            return;
        label->setScale(scaleMin);
        label->setPosition(cx + at.dx * scaleMin, cy + at.dy * scaleMin);
        label->setRotation(at.rotation);
        label->setColor(colour);
    };
    placeLabel(scoreLabel, kScoreLabel, kScoreColour);
    placeLabel(outOfLabel, kOutOfLabel, kScoreColour);
    placeLabel(gradeLabel, kGradeLabel, kGradeColour);
    for (int k = 0; k < 3; ++k) {
        engine::Sprite* star = stars[k];
        if (!star)
            continue;
        star->setPosition(cx + kResultStars[k].x * scaleMin, cy + kResultStars[k].y * scaleMin);
        if (k >= grade.stars) {
            star->setScale(scaleMin);  // an empty place shows from the start
            continue;
        }
        // A lit star grows in at its turn, with a chime and a few sparkles.
        star->setScale(0);
        star->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kFirstStarAt + kStarGap * float(k)),
             engine::CallFunc::createWithNode(&popup, &RingAlert::giveStar),
             engine::ScaleTo::create(0.22f, 1.25f * scaleMin),
             engine::ScaleTo::create(0.12f, scaleMin)}));
    }

    for (int i = 0; i < kBalloonCount; ++i) {
        engine::Sprite* balloon = engine::Sprite::create(kBalloons[i].picture);
        balloons[i] = balloon;
        if (!balloon)
            continue;
        balloon->setScale(0.5f * scaleMin);
        popup.addChild(balloon);
        const float x = kBalloons[i].x * scaleX;
        balloon->setPosition(x, kBalloonStartY * scaleY);
        balloon->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kBalloons[i].delay),
             engine::MoveTo::create(kBalloonFlightSeconds, Vec2(x, kBalloonEndY * scaleY))}));
    }

    // Missing pictures or fonts were logged by their factories; the rest of the panel shows.
    engine::Sprite* panelHolder = popup.getPanelHolder();
    for (engine::Node* part :
         {static_cast<engine::Node*>(scoreLabel), static_cast<engine::Node*>(outOfLabel),
          static_cast<engine::Node*>(gradeLabel), static_cast<engine::Node*>(stars[0]),
          static_cast<engine::Node*>(stars[1]), static_cast<engine::Node*>(stars[2])}) {
        if (part)
            panelHolder->addChild(part);
    }

    popup.scheduleOnce(&RingAlert::RemoveLevelCompletedAlert, RingAlert::kResultsSeconds);
    HostBridge::showInterStitial();
}

// The star's turn on the board: its chime and sparkles flung out around it.
void RoundResults::giveStar(engine::Node* star) {
    int k = 0;
    while (k < 3 && stars[k] != star) ++k;
    if (k == 3)
        return;
    ++givenStars;
    engine::AudioEngine::shared().playEffect(kStarSounds[k]);
    const Vec2 at = star->getPosition();
    const float scaleMin = popup.getScaleMin();
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* sparkle = engine::Sprite::create(kSparklePicture);
        if (!sparkle)
            return;
        const float angle = float(i) * 1.0471976f + 0.5f;
        const float reach = 110 * scaleMin;
        sparkle->setPosition(at);
        sparkle->setScale(0.8f * scaleMin);
        popup.getPanelHolder()->addChild(sparkle);
        sparkle->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::MoveTo::create(
                      0.5f, Vec2(at.x + reach * std::cos(angle), at.y + reach * std::sin(angle))),
                  engine::FadeOut::create(0.5f)}),
             engine::RemoveSelf::create()}));
    }
}

// Balloons -----------------------------------------------------------------------

bool RoundResults::popBalloonAt(const Vec2& local) {
    for (engine::Sprite* balloon : balloons) {
        if (balloon && balloon->isVisible() && balloon->getBoundingBox().containsPoint(local)) {
            balloon->setVisible(false);
            engine::AudioEngine::shared().playEffect("Balloon Blast.mp3");
            burstBalloon(balloon);
            return true;
        }
    }
    return false;
}

// The balloon is gone at once (it flies on unseen); in its place its shreds open and fade, and
// confetti flies out and drops, a few frames long. The pieces remove themselves.
void RoundResults::burstBalloon(engine::Sprite* balloon) {
    int index = 0;
    while (index < kBalloonCount && balloons[index] != balloon) ++index;
    const engine::Color3B colour = kBalloonColours[index % kBalloonCount];
    const Vec2 at = balloon->getPosition();
    const float s = popup.getScaleMin();
    if (engine::Sprite* shreds = engine::Sprite::create(kPopPicture)) {
        shreds->setPosition(at);
        shreds->setColor(colour);
        shreds->setScale(0.3f * s);
        popup.addChild(shreds);
        shreds->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::ScaleTo::create(0.3f, 0.85f * s), engine::FadeOut::create(0.3f)}),
             engine::RemoveSelf::create()}));
    }
    for (int i = 0; i < kConfettiPieces; ++i) {
        engine::Sprite* piece = engine::Sprite::create(kConfettiPicture);
        if (!piece)
            return;
        const float angle = float(i) * 0.6283185f + 0.2f;
        const float reach = (i % 2 ? 70.0f : 100.0f) * s;
        piece->setPosition(at);
        piece->setScale(s);
        piece->setColor(kBalloonColours[(index + i) % kBalloonCount]);
        popup.addChild(piece);
        const Vec2 out(at.x + reach * std::cos(angle), at.y + reach * std::sin(angle));
        piece->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::MoveTo::create(0.25f, out),
                  engine::RotateBy::create(0.9f, i % 2 ? 360.0f : -300.0f),
                  engine::Sequence::create(
                      {engine::DelayTime::create(0.25f),
                       engine::Spawn::create(
                           {engine::MoveTo::create(0.65f, Vec2(out.x, out.y - 90 * s)),
                            engine::FadeOut::create(0.65f)})})}),
             engine::RemoveSelf::create()}));
    }
}

// The way out --------------------------------------------------------------------

void RoundResults::close() {
    if (RingAlert::isMusicSwitchAllowed())
        engine::AudioEngine::shared().playBackgroundMusic("Play Area BK Sound 2.mp3",
                                                          engine::AudioEngine::Loop::Forever);
    // The scheduler keeps the popup (and so these results) alive until the call returns.
    popup.removeFromParentAndCleanup(true);
    SceneManager::goLevelSelect();
}

// Keys, a controller, a switch ---------------------------------------------

void RoundResults::collectFocusTargets(engine::FocusList& list) const {
    // In the order the touch handler tests them, so overlapping balloons pop as by a finger.
    for (engine::Sprite* balloon : balloons) list.add(balloon);
}
