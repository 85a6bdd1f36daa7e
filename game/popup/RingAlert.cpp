// SPDX-License-Identifier: GPL-3.0-or-later
// The popup: game chooser (AlertIndex 1..12) or round results (15). See RingAlert.h for the
// states. Both roles share the frame: the touch claim, the scales, the fading dimmer and the
// invisible window-sized panelHolder sheet.
#include "game/popup/RingAlert.h"
#include "game/app/ScreenFactory.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/input/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameShape.h"
#include "game/app/Globals.h"
#include "game/app/HostBridge.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/store/PendingStars.h"
#include "game/store/ProgressDatabase.h"

using engine::Vec2;

namespace {

constexpr const char* kSheetPicture = "BG_Black-ipad.png";
constexpr const char* kChooserBackdrop = "BG_Choose_A_Game-ipad.png";
constexpr const char* kResultsBackdrop = "Level_completed.png";
constexpr const char* kFont = "SWEETASCANDY.TTF";
constexpr const char* kEmptyStar = "Star_1-ipad.png";
constexpr const char* kClickSound = "main_button (mp3cut).mp3";
constexpr size_t kMaxNameBytes = 255;

// Chooser --------------------------------------------------------------------

struct BoxPlacement {
    const char* picture;
    float dx;
    float dy;
    Vec2 anchor;
    float rotation;
};

constexpr float kCloseDx = 242;
constexpr float kCloseDy = 675;
constexpr float kNameDy = 625;
// The theme name inside the chooser's ribbon (design units; the height is the ribbon's, as
// the font's line is taller than its letters).
constexpr float kNameFontSize = 50, kNameMinFontSize = 28;
const engine::Size kNameText(390, 86);
constexpr float kStarRowDy = 221;

const BoxPlacement kPicturesBoxes[3] = {
    {"BOX_PICTURES_1-ipad.png", -204, 330, Vec2(0, 0), -15},
    {"BOX_PICTURES_2-ipad.png", -159, 343, Vec2(0.5f, 0.5f), 18},
    {"BOX_PICTURES_3-ipad.png", -129, 300, Vec2(1, 0), -15},
};
const BoxPlacement kShadowsBoxes[2] = {
    {"BOX_SHADOWS_Apple_Shadows-ipad.png", -12, 359, Vec2(0.5f, 0.5f), 0},
    {"BOX_SHADOWS_Apple-ipad.png", -24, 325, Vec2(0.5f, 0.5f), 0},
};
const BoxPlacement kReadingBoxes[3] = {
    {"BOX_READING_A-ipad.png", 111, 385, Vec2(0.5f, 0.5f), 0},
    {"BOX_READING_B-ipad.png", 135, 335, Vec2(0.5f, 0.5f), 0},
    {"BOX_READING_C-ipad.png", 163, 295, Vec2(0.5f, 0.5f), 0},
};

const char* const kLitStars[3] = {"Star_1_3-ipad.png", "Star_2_3-ipad.png", "Star_3_3-ipad.png"};
const float kStarDx[3][3] = {{-209, -169, -129}, {-56, -16, 24}, {95, 135, 175}};

// Results --------------------------------------------------------------------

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
const engine::Color3B kBalloonColours[RingAlert::kBalloonCount] = {
    {240, 50, 60},  {255, 150, 30},  {255, 214, 20}, {70, 190, 80},  {40, 150, 240},
    {150, 80, 220}, {255, 100, 180}, {30, 200, 190}, {140, 210, 40}, {250, 110, 80}};

struct BalloonFlight {
    const char* picture;
    float x;
    float delay;
};

const BalloonFlight kBalloons[RingAlert::kBalloonCount] = {
    {"Balloon_1.png", 60, 0.1f},   {"Balloon_2.png", 120, 1.7f}, {"Balloon_3.png", 180, 1.3f},
    {"Balloon_4.png", 240, 2.7f},  {"Balloon_5.png", 300, 0.7f}, {"Balloon_6.png", 650, 0.4f},
    {"Balloon_7.png", 730, 2.1f},  {"Balloon_8.png", 800, 1.0f}, {"Balloon_9.png", 940, 2.4f},
    {"Balloon_10.png", 870, 3.0f},
};
constexpr float kBalloonStartY = -250;
constexpr float kBalloonEndY = 1025;
constexpr float kBalloonFlightSeconds = 4.0f;

// Cuts a name to at most `limit` bytes without splitting a UTF-8 sequence.
std::string clipName(const std::string& name, size_t limit) {
    if (name.size() <= limit)
        return name;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

bool switchMusicAllowed() {
    return engine::UserDefault::shared().getBoolForKey(SettingsKey::SoundOn) &&
           engine::AudioEngine::shared().isBackgroundMusicPlaying();
}

}  // namespace

// Creation --------------------------------------------------------------------

int RingAlert::starsFor(int wrongObjects) {
    return gradeFor(wrongObjects).stars;
}

RingAlert* RingAlert::create() {
    return createScreen<RingAlert>();
}

RingAlert::~RingAlert() = default;

bool RingAlert::init() {
    if (!engine::Layer::init())
        return false;
    if (GameShape::isLevel(AlertIndex)) {
        role_ = Role::Chooser;
        levelNumber_ = AlertIndex;
    } else if (AlertIndex == kResultsIndex) {
        role_ = Role::Results;
    } else {
        // Openers only ever set 1..12 or 15; anything else opens nothing rather than a sheet
        // that would swallow every touch with no way to close it.
        engine::log("RingAlert: no popup for AlertIndex %d", AlertIndex);
        return false;
    }

    // The touch claim: served after the menus (-128) and after priority-0 screens, swallowing.
    // The layer registers itself on entering the stage and unregisters on leaving it.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    scaleX = getXScale();
    scaleY = getYScale();
    engine::log("%f,%f", scaleX, scaleY);
    scaleMin = scaleX > scaleY ? scaleY : scaleX;

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    dimmer = makeSheet();
    if (dimmer)
        addChild(dimmer);
    panelHolder = makeSheet();
    if (!panelHolder) {
        // The results panel still needs its carrier when the sheet's picture is missing.
        panelHolder = engine::Sprite::create();
        panelHolder->setContentSize(win);
        panelHolder->setAnchorPoint(Vec2(0.5f, 0.5f));
        panelHolder->setPosition(win.width / 2, win.height / 2);
        panelHolder->setOpacity(0);
    }
    addChild(panelHolder);

    if (role_ == Role::Chooser) {
        backdrop = engine::Sprite::create(kChooserBackdrop);
        if (backdrop) {
            backdrop->setPosition(win.width / 2, win.height / 2);
            backdrop->setScale(scaleMin);
            addChild(backdrop);
        }
    } else {
        backdrop = engine::Sprite::create(kResultsBackdrop);
        if (backdrop) {
            backdrop->setPosition(win.width / 2, win.height / 2);
            backdrop->setScale(scaleMin);
            panelHolder->addChild(backdrop);
        }
        // The panel's centre starts on the window's top edge and slides down to the middle.
        panelHolder->setPosition(win.width / 2, win.height);
        panelHolder->runAction(
            engine::MoveTo::create(kFadeSeconds, Vec2(win.width / 2, win.height / 2)));
    }

    addMenuItem();

    if (dimmer)
        dimmer->runAction(engine::FadeIn::create(kFadeSeconds));
    return true;
}

engine::Sprite* RingAlert::makeSheet() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* sheet = engine::Sprite::create(kSheetPicture);
    if (!sheet)
        return nullptr;
    sheet->setOpacity(0);
    sheet->setPosition(win.width / 2, win.height / 2);
    sheet->setTextureRect(engine::Rect(0, 0, win.width, win.height));
    return sheet;
}

float RingAlert::getXScale() const {
    return engine::Director::getInstance()->getWinSize().width * 0.0009765625f;
}

float RingAlert::getYScale() const {
    return engine::Director::getInstance()->getWinSize().height / 768.0f;
}

void RingAlert::addMenuItem() {
    if (role_ == Role::Chooser)
        addChooserContent();
    else
        addResultsContent();
}

void RingAlert::setCancelCallback(std::function<void()> callback) {
    cancelCallback_ = std::move(callback);
}

// Chooser -----------------------------------------------------------------------

void RingAlert::addChooserContent() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;

    auto makeBox = [this](const char* picture, engine::MenuHandler action) {
        return engine::MenuItemImage::create(picture, picture, "", this, action);
    };
    closeItem =
        makeBox("BT_Choose_A_Game_Close-ipad.png", engine::menuHandler(&RingAlert::onmnuCancel));
    for (int i = 0; i < 3; ++i)
        picturesBoxes[i] =
            makeBox(kPicturesBoxes[i].picture, engine::menuHandler(&RingAlert::onmnuRing1));
    for (int i = 0; i < 2; ++i)
        shadowsBoxes[i] =
            makeBox(kShadowsBoxes[i].picture, engine::menuHandler(&RingAlert::onmnuRing2));
    for (int i = 0; i < 3; ++i)
        readingBoxes[i] =
            makeBox(kReadingBoxes[i].picture, engine::menuHandler(&RingAlert::onmnuRing3));

    // Menu order decides who takes a tap where boxes overlap; missing pictures are skipped.
    boxMenu = engine::Menu::createWithList({closeItem, picturesBoxes[2], picturesBoxes[1],
                                            picturesBoxes[0], shadowsBoxes[0], shadowsBoxes[1],
                                            readingBoxes[0], readingBoxes[1], readingBoxes[2]});
    if (boxMenu) {
        boxMenu->setPosition(0, 0);
        addChild(boxMenu, kBoxMenuZOrder);
    }

    const std::string name = clipName(
        engine::UserDefault::shared().getStringForKey(SettingsKey::LevelNAme), kMaxNameBytes);
    // The stored name stays the table's; what is drawn is the chosen language's.
    const Language& language = Language::shared();
    levelNameLabel =
        engine::LabelTTF::create(language.theme(name), language.font(kFont), kNameFontSize);
    if (levelNameLabel) {
        levelNameLabel->setFitBox(kNameText, kNameMinFontSize);
        levelNameLabel->setScale(scaleMin);
        levelNameLabel->setPosition(cx, kNameDy * scaleY);
        addChild(levelNameLabel);
    }

    ProgressDatabase database;
    database.open(true);
    for (WayOfPlaying way : GameShape::kWays) {
        const int row = GameShape::indexOf(way);
        const int value = database.readShownStar(AlertIndex, GameShape::storedValue(way));
        const int lit = GameShape::isStars(value) ? value : 0;
        for (int k = 0; k < 3; ++k) {
            engine::Sprite* star = engine::Sprite::create(k < lit ? kLitStars[row] : kEmptyStar);
            stars[row][k] = star;
            if (!star)
                continue;
            star->setScale(scaleMin);
            addChild(star);
            star->setPosition(cx + kStarDx[row][k] * scaleMin, kStarRowDy * scaleY);
        }
    }
    database.close();

    auto place = [&](engine::MenuItemImage* item, const BoxPlacement& at) {
        if (!item)
            return;
        item->setScale(scaleMin);
        item->setAnchorPoint(at.anchor);
        item->setRotation(at.rotation);
        item->setPosition(cx + at.dx * scaleMin, at.dy * scaleY);
    };
    if (closeItem) {
        closeItem->setScale(scaleMin);
        closeItem->setAnchorPoint(Vec2(0.5f, 0.5f));
        closeItem->setPosition(cx + kCloseDx * scaleMin, kCloseDy * scaleY);
    }
    for (int i = 0; i < 3; ++i) place(picturesBoxes[i], kPicturesBoxes[i]);
    for (int i = 0; i < 2; ++i) place(shadowsBoxes[i], kShadowsBoxes[i]);
    for (int i = 0; i < 3; ++i) place(readingBoxes[i], kReadingBoxes[i]);

    animPhase = 1;
    charAnimation();
    schedule(&RingAlert::charAnimation, kAnimationInterval);
}

void RingAlert::charAnimation(float) {
    const float s = scaleMin;
    if (animPhase == 1) {
        // Boxes 1 and 3 are anchored at their bottom corners, so they swing about them.
        for (int i : {0, 2}) {
            if (picturesBoxes[i])
                picturesBoxes[i]->runAction(engine::Sequence::create(
                    {engine::RotateTo::create(0.4f, 15), engine::RotateTo::create(0.4f, -15)}));
        }
        if (picturesBoxes[1])
            picturesBoxes[1]->runAction(engine::Sequence::create(
                {engine::RotateTo::create(0.4f, 10), engine::RotateTo::create(0.4f, 18)}));
        animPhase = 2;
    } else if (animPhase == 2) {
        const float offsets[2] = {10 * s, -10 * s};
        for (int i = 0; i < 2; ++i) {
            engine::MenuItemImage* box = shadowsBoxes[i];
            if (!box)
                continue;
            const Vec2 at = box->getPosition();
            const Vec2 away(at.x + offsets[i], at.y + offsets[i]);
            box->runAction(engine::Spawn::create(
                {engine::Sequence::create(
                     {engine::MoveTo::create(0.4f, away), engine::MoveTo::create(0.4f, at)}),
                 engine::Sequence::create({engine::ScaleTo::create(0.4f, 1.2f * s),
                                           engine::ScaleTo::create(0.4f, s)})}));
        }
        animPhase = 3;
    } else {
        animPhase = 1;
        const float waits[3] = {0, 0.54f, 1.08f};
        for (int i = 0; i < 3; ++i) {
            if (!readingBoxes[i])
                continue;
            std::vector<engine::FiniteTimeAction*> pulse;
            if (waits[i] > 0)
                pulse.push_back(engine::DelayTime::create(waits[i]));
            pulse.push_back(engine::ScaleTo::create(0.27f, 1.3f * s));
            pulse.push_back(engine::ScaleTo::create(0.27f, s));
            readingBoxes[i]->runAction(engine::Sequence::create(pulse));
        }
    }
}

void RingAlert::onmnuRing1(engine::Ref*) {
    startLevel(WayOfPlaying::Pictures);
}
void RingAlert::onmnuRing2(engine::Ref*) {
    startLevel(WayOfPlaying::Shadows);
}
void RingAlert::onmnuRing3(engine::Ref*) {
    startLevel(WayOfPlaying::Reading);
}

void RingAlert::startLevel(WayOfPlaying way) {
    engine::AudioEngine::shared().playEffect("Level UP.mp3");
    if (switchMusicAllowed())
        engine::AudioEngine::shared().playBackgroundMusic("music1.mp3", true);
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage,
                                                   GameShape::storedValue(way));
    // The menu keeps this popup alive until the action returns.
    removeFromParentAndCleanup(true);
    SceneManager::goLevel(AlertIndex);
}

void RingAlert::onmnuCancel(engine::Ref*) {
    engine::AudioEngine::shared().playEffect(kClickSound);
    // Taken first: the opener's hook may drop the last reference to this popup.
    std::function<void()> callback = std::move(cancelCallback_);
    removeFromParentAndCleanup(true);
    if (callback)
        callback();
}

// Results -----------------------------------------------------------------------

void RingAlert::addResultsContent() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    engine::UserDefault& settings = engine::UserDefault::shared();
    const int wrongObjects = settings.getIntegerForKey(SettingsKey::WrongObject);
    const int level = settings.getIntegerForKey(SettingsKey::LevelNumberOfGame);
    const int subLevel = settings.getIntegerForKey(SettingsKey::LevelTypeOfimage);
    engine::log("%d", level);

    auto database = std::make_shared<ProgressDatabase>();
    database->open(false);
    bool gotRow = false;
    const int stored = database->readStar(level, subLevel, &gotRow);

    const Grade& grade = gradeFor(wrongObjects);
    engine::AudioEngine::shared().playEffect(grade.voice);
    scoreLabel_ = engine::LabelTTF::create(grade.score, kFont, kScoreLabel.fontSize);
    outOfLabel_ = engine::LabelTTF::create("10", kFont, kOutOfLabel.fontSize);
    gradeLabel_ = engine::LabelTTF::create(grade.text, kFont, kGradeLabel.fontSize);
    for (int k = 0; k < 3; ++k)
        stars[0][k] = engine::Sprite::create(k < grade.stars ? kResultStar : kResultStarEmpty);
    litStars_ = grade.stars;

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
    placeLabel(scoreLabel_, kScoreLabel, kScoreColour);
    placeLabel(outOfLabel_, kOutOfLabel, kScoreColour);
    placeLabel(gradeLabel_, kGradeLabel, kGradeColour);
    for (int k = 0; k < 3; ++k) {
        engine::Sprite* star = stars[0][k];
        if (!star)
            continue;
        star->setPosition(cx + kResultStars[k].x * scaleMin, cy + kResultStars[k].y * scaleMin);
        if (k >= grade.stars) {
            star->setScale(scaleMin);  // an empty place shows from the start
            continue;
        }
        // A lit star grows in at its turn, with a chime and a few sparkles.
        star->setScale(0);
        star->runAction(
            engine::Sequence::create({engine::DelayTime::create(kFirstStarAt + kStarGap * float(k)),
                                      engine::CallFunc::createWithNode(this, &RingAlert::giveStar),
                                      engine::ScaleTo::create(0.22f, 1.25f * scaleMin),
                                      engine::ScaleTo::create(0.12f, scaleMin)}));
    }

    for (int i = 0; i < kBalloonCount; ++i) {
        engine::Sprite* balloon = engine::Sprite::create(kBalloons[i].picture);
        balloons[i] = balloon;
        if (!balloon)
            continue;
        balloon->setScale(0.5f * scaleMin);
        addChild(balloon);
        const float x = kBalloons[i].x * scaleX;
        balloon->setPosition(x, kBalloonStartY * scaleY);
        balloon->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kBalloons[i].delay),
             engine::MoveTo::create(kBalloonFlightSeconds, Vec2(x, kBalloonEndY * scaleY))}));
    }

    // Missing pictures or fonts were logged by their factories; the rest of the panel shows.
    for (engine::Node* part :
         {static_cast<engine::Node*>(scoreLabel_), static_cast<engine::Node*>(outOfLabel_),
          static_cast<engine::Node*>(gradeLabel_), static_cast<engine::Node*>(stars[0][0]),
          static_cast<engine::Node*>(stars[0][1]), static_cast<engine::Node*>(stars[0][2])}) {
        if (part)
            panelHolder->addChild(part);
    }

    scheduleOnce(&RingAlert::RemoveLevelCompletedAlert, kResultsSeconds);
    HostBridge::showInterStitial();
}

// The star's turn on the board: its chime and sparkles flung out around it.
void RingAlert::giveStar(engine::Node* star) {
    int k = 0;
    while (k < 3 && stars[0][k] != star) ++k;
    if (k == 3)
        return;
    ++givenStars_;
    engine::AudioEngine::shared().playEffect(kStarSounds[k]);
    const Vec2 at = star->getPosition();
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* sparkle = engine::Sprite::create(kSparklePicture);
        if (!sparkle)
            return;
        const float angle = float(i) * 1.0471976f + 0.5f;
        const float reach = 110 * scaleMin;
        sparkle->setPosition(at);
        sparkle->setScale(0.8f * scaleMin);
        panelHolder->addChild(sparkle);
        sparkle->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::MoveTo::create(
                      0.5f, Vec2(at.x + reach * std::cos(angle), at.y + reach * std::sin(angle))),
                  engine::FadeOut::create(0.5f)}),
             engine::RemoveSelf::create()}));
    }
}

// The balloon is gone at once (it flies on unseen); in its place its shreds open and fade, and
// confetti flies out and drops, a few frames long. The pieces remove themselves.
void RingAlert::burstBalloon(engine::Sprite* balloon) {
    int index = 0;
    while (index < kBalloonCount && balloons[index] != balloon) ++index;
    const engine::Color3B colour = kBalloonColours[index % kBalloonCount];
    const Vec2 at = balloon->getPosition();
    const float s = scaleMin;
    if (engine::Sprite* shreds = engine::Sprite::create(kPopPicture)) {
        shreds->setPosition(at);
        shreds->setColor(colour);
        shreds->setScale(0.3f * s);
        addChild(shreds);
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
        addChild(piece);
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

void RingAlert::RemoveLevelCompletedAlert(float) {
    if (switchMusicAllowed())
        engine::AudioEngine::shared().playBackgroundMusic("Play Area BK Sound 2.mp3", true);
    // The scheduler keeps this popup alive until the call returns.
    removeFromParentAndCleanup(true);
    SceneManager::goLevelSelect();
}

// Touches -----------------------------------------------------------------------

bool RingAlert::touchBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 at = touch->getLocation();
    engine::log("%f %f", at.x, at.y);
    if (role_ == Role::Results) {
        // Balloons are the popup's children: test them in its own space.
        const Vec2 local = convertToNodeSpace(at);
        for (engine::Sprite* balloon : balloons) {
            if (balloon && balloon->isVisible() && balloon->getBoundingBox().containsPoint(local)) {
                balloon->setVisible(false);
                engine::AudioEngine::shared().playEffect("Balloon Blast.mp3");
                burstBalloon(balloon);
                break;
            }
        }
    }
    return true;
}

void RingAlert::touchMoved(engine::Touch* touch, engine::Event*) {
    const Vec2 at = touch->getLocation();
    engine::log("%f %f", at.x, at.y);
}

void RingAlert::touchEnded(engine::Touch*, engine::Event*) {}

void RingAlert::touchCancelled(engine::Touch*, engine::Event*) {}

// Keys, a controller, a switch ---------------------------------------------

void RingAlert::collectFocusTargets(engine::FocusList& list) {
    if (role_ == Role::Chooser) {
        list.addMenu(boxMenu);
        return;
    }
    // In the order the touch handler tests them, so overlapping balloons pop as by a finger.
    for (engine::Sprite* balloon : balloons) list.add(balloon);
}

engine::Node* RingAlert::getFocusStart() const {
    return role_ == Role::Chooser ? picturesBoxes[0] : nullptr;
}

engine::Node* RingAlert::getFocusBackItem() const {
    return role_ == Role::Chooser ? closeItem : nullptr;
}
