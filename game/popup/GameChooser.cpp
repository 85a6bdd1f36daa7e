// SPDX-License-Identifier: GPL-3.0-or-later
// The chooser's content and actions; RingAlert.h has the popup's states.
#include "game/popup/GameChooser.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"

using engine::Vec2;

namespace {

// Fills the popup with the chooser's nodes and runs its two exits. addBackdrop() comes first, then
// build() lays out the boxes, headings and stars and starts an animation that steps from pictures
// to shadows to reading. A tap goes to a RingAlert handler, which calls back into startLevel() or
// cancel(). The nodes are children of the popup and are held here as plain pointers, null where
// creation failed, so they must not be used once the popup is gone. Offsets are in design units,
// and across() turns the horizontal ones round for right-to-left languages.
constexpr const char* kBackdrop = "BG_Choose_A_Game-ipad.png";
constexpr const char* kFont = "SWEETASCANDY.TTF";
constexpr const char* kWordsFont = "AmericanTypewriter-Bold.ttf";
constexpr const char* kEmptyStar = "Star_1-ipad.png";
constexpr const char* kClickSound = "main_button (mp3cut).mp3";
constexpr size_t kMaxNameBytes = 255;

// dx counts from the window's centre and is multiplied by the smaller scale; dy counts from the
// bottom edge and is multiplied by the vertical scale. The values are the left-to-right ones, as
// place() does the mirroring.
struct BoxPlacement {
    const char* picture;
    float dx;
    float dy;
    Vec2 anchor;
    float rotation;
};

// Same units as BoxPlacement: in a 1024 x 768 window, where both scales are 1, the close button
// stands at 512 + 242 = 754, 675.
constexpr float kCloseDx = 242;
constexpr float kCloseDy = 675;
constexpr float kNameDy = 625;
// The theme name inside the chooser's ribbon (design units; the height is the ribbon's, as
// the font's line is taller than its letters).
constexpr float kNameFontSize = 50, kNameMinFontSize = 28;
const engine::Size kNameText(390, 86);
constexpr float kStarRowDy = 221;

// The resting angles -15, 18 and -15 are also where the swings in charAnimation() end. Change both
// together, or a box will settle at another angle after its first swing.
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
// Rows follow GameShape::indexOf(way), as do those of kLitStars. Within a row the stars are 40
// apart; mirrored, -209, -169, -129 become 209, 169, 129, so a row then fills from the right.
const float kStarDx[3][3] = {{-209, -169, -129}, {-56, -16, 24}, {95, 135, 175}};

// The chooser's words, lettered on its picture as art is (design units from the picture's
// centre, y up): each way's name over its boxes, in its stars' colour darkened, and "Choose a
// game" under the ribbon. A longer word shrinks, then takes two lines, inside its box.
struct Heading {
    // The key given to Language::word(), not necessarily the text drawn.
    const char* word;
    const char* font;
    float size, minSize;
    // Unlike a box's dy, this one counts from the window's centre and uses the smaller scale, so
    // headings keep their place on the backdrop.
    float dx, dy;
    engine::Color3B colour;
    float outline;  // white, round the letters
    engine::Size box;
};
const Heading kWayHeadings[3] = {
    {"Pictures", kFont, 30, 18, -169, 120, engine::Color3B(191, 147, 15), 2, engine::Size(150, 72)},
    {"Shadows", kFont, 30, 18, -16, 120, engine::Color3B(191, 78, 128), 2, engine::Size(150, 72)},
    {"Reading", kFont, 30, 18, 137, 120, engine::Color3B(30, 150, 165), 2, engine::Size(150, 72)},
};
const Heading kChooseHeading = {
    "Choose a game",      kWordsFont, 26, 16, 0, 175, engine::Color3B(150, 90, 220), 0,
    engine::Size(400, 60)};

// Cuts a name to at most `limit` bytes without splitting a UTF-8 sequence.
std::string clipName(const std::string& name, size_t limit) {
    if (name.size() <= limit)
        return name;
    // name[end] is the first byte to be dropped. If it is a continuation byte (10xxxxxx), the cut
    // falls inside a character, so end steps back to the lead byte and the whole character goes.
    // With limit 255 and a three-byte character at bytes 254 to 256, end moves from 255 to 254 and
    // 254 bytes are kept.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

}  // namespace

// RingAlert::init() calls this before it has worked out its scales, so nothing here may ask the
// popup for them. The reading direction is read once and holds for the chooser's whole life.
GameChooser::GameChooser(RingAlert& owner, int level)
    : popup(owner),
      levelNumber(level),
      mirrored(Language::shared().getDirection() == TextDirection::RightToLeft) {}

// Needs the popup's scales to be set. When the picture is missing it returns null, and build()
// still works without it.
engine::Sprite* GameChooser::addBackdrop() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* backdrop = engine::Sprite::create(kBackdrop);
    if (backdrop) {
        backdrop->setPosition(win.width / 2, win.height / 2);
        backdrop->setScale(popup.getScaleMin());
        // Its star trays follow the ways' order; the picture has no words to turn round.
        backdrop->setFlipX(mirrored);
        popup.addChild(backdrop);
    }
    return backdrop;
}

// Serves angles as well as offsets, since a mirrored turn runs the other way: -15 becomes 15.
float GameChooser::across(float dx) const {
    return mirrored ? -dx : dx;
}

void GameChooser::setCancelCallback(std::function<void()> callback) {
    cancelCallback = std::move(callback);
}

// Content -----------------------------------------------------------------------

void GameChooser::build() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float scaleMin = popup.getScaleMin();
    const float scaleY = popup.getScaleYFactor();

    // The target is the popup because the handlers are RingAlert members. The boxes of one way
    // share a handler, so a tap on any of them starts the same way.
    auto makeBox = [this](const char* picture, engine::MenuHandler action) {
        return engine::MenuItemImage::create(picture, picture, "", &popup, action);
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
        // With the menu at the origin, the items' positions below can be given in the popup's own
        // coordinates.
        boxMenu->setPosition(0, 0);
        popup.addChild(boxMenu, RingAlert::kBoxMenuZOrder);
    }

    const std::string name = clipName(
        engine::UserDefault::shared().getStringForKey(SettingsKey::LevelNAme), kMaxNameBytes);
    // The stored name stays the table's; what is drawn is the chosen language's.
    const Language& language = Language::shared();
    levelNameLabel =
        engine::LabelTTF::create(language.theme(name), language.font(kFont), kNameFontSize);
    if (levelNameLabel) {
        // The fit box is in design units, and the scale set next brings the fitted text to the
        // window's size.
        levelNameLabel->setFitBox(kNameText, kNameMinFontSize);
        levelNameLabel->setScale(scaleMin);
        levelNameLabel->setPosition(cx, kNameDy * scaleY);
        popup.addChild(levelNameLabel);
    }

    const float cy = win.height / 2;
    auto addHeading = [&](const Heading& at) -> engine::LabelTTF* {
        engine::LabelTTF* label =
            engine::LabelTTF::create(language.word(at.word), language.font(at.font), at.size);
        if (!label)
            return nullptr;
        label->setColor(at.colour);
        if (at.outline > 0)
            label->setOutline(at.outline, engine::Color3B(255, 255, 255));
        label->setFitBox(at.box, at.minSize);
        label->setScale(scaleMin);
        label->setPosition(cx + across(at.dx) * scaleMin, cy + at.dy * scaleMin);
        popup.addChild(label);
        return label;
    };
    for (int i = 0; i < 3; ++i) wayHeadings[i] = addHeading(kWayHeadings[i]);
    chooseHeading = addHeading(kChooseHeading);

    // Open only while the star rows are read; the popup keeps no connection afterwards.
    ProgressDatabase database;
    database.open(ProgressDatabase::OpenFailure::Logged);
    for (WayOfPlaying way : GameShape::kWays) {
        const int row = GameShape::indexOf(way);
        const int value = database.readShownStar(levelNumber, GameShape::storedValue(way));
        // A value that isStars() refuses counts as 0 and leaves the row empty. A value of 2 lights
        // k = 0 and 1 and leaves k = 2 empty.
        const int lit = GameShape::isStars(value) ? value : 0;
        for (int k = 0; k < 3; ++k) {
            engine::Sprite* star = engine::Sprite::create(k < lit ? kLitStars[row] : kEmptyStar);
            stars[row][k] = star;
            if (!star)
                continue;
            star->setScale(scaleMin);
            popup.addChild(star);
            star->setPosition(cx + across(kStarDx[row][k]) * scaleMin, kStarRowDy * scaleY);
        }
    }
    database.close();

    // Mirrored, the first pictures box goes from dx -204, anchor (0, 0), angle -15 to dx 204,
    // anchor (1, 0), angle 15.
    auto place = [&](engine::MenuItemImage* item, const BoxPlacement& at) {
        if (!item)
            return;
        item->setScale(scaleMin);
        // Mirrored, a box swings about its other corner, turned the other way.
        item->setAnchorPoint(mirrored ? Vec2(1 - at.anchor.x, at.anchor.y) : at.anchor);
        item->setRotation(across(at.rotation));
        item->setPosition(cx + across(at.dx) * scaleMin, at.dy * scaleY);
    };
    if (closeItem) {
        closeItem->setScale(scaleMin);
        closeItem->setAnchorPoint(Vec2(0.5f, 0.5f));
        closeItem->setPosition(cx + across(kCloseDx) * scaleMin, kCloseDy * scaleY);
    }
    for (int i = 0; i < 3; ++i) place(picturesBoxes[i], kPicturesBoxes[i]);
    for (int i = 0; i < 2; ++i) place(shadowsBoxes[i], kShadowsBoxes[i]);
    for (int i = 0; i < 3; ++i) place(readingBoxes[i], kReadingBoxes[i]);

    // Comes after the boxes are placed, because the animation takes their current positions as
    // home. The first step runs at once, and the schedule brings the later ones through
    // RingAlert::charAnimation.
    animPhase = 1;
    charAnimation();
    popup.schedule(&RingAlert::charAnimation, RingAlert::kAnimationInterval);
}

// Each call starts one group's actions and sets the phase for the next call, 1 to 2 to 3 and back
// to 1. Every action ends at the box's resting angle, position or scale, so the cycle can repeat
// without drift.
void GameChooser::charAnimation() {
    const float s = popup.getScaleMin();
    if (animPhase == 1) {
        // Boxes 1 and 3 are anchored at their bottom corners, so they swing about them.
        for (int i : {0, 2}) {
            if (picturesBoxes[i])
                picturesBoxes[i]->runAction(
                    engine::Sequence::create({engine::RotateTo::create(0.4f, across(15)),
                                              engine::RotateTo::create(0.4f, across(-15))}));
        }
        if (picturesBoxes[1])
            picturesBoxes[1]->runAction(
                engine::Sequence::create({engine::RotateTo::create(0.4f, across(10)),
                                          engine::RotateTo::create(0.4f, across(18))}));
        animPhase = 2;
    } else if (animPhase == 2) {
        // The two boxes part along a diagonal and come back. In a 1024 x 768 window the first goes
        // from (500, 359) to (510, 369) and the second from (488, 325) to (478, 315); mirrored,
        // only the sideways part is reversed.
        const float offsets[2] = {10 * s, -10 * s};
        for (int i = 0; i < 2; ++i) {
            engine::MenuItemImage* box = shadowsBoxes[i];
            if (!box)
                continue;
            // Read as the home position, so the box must be at rest here. If the 0.8 s move of an
            // earlier step were still running, the box would settle off its place.
            const Vec2 at = box->getPosition();
            const Vec2 away(at.x + across(offsets[i]), at.y + offsets[i]);
            box->runAction(engine::Spawn::create(
                {engine::Sequence::create(
                     {engine::MoveTo::create(0.4f, away), engine::MoveTo::create(0.4f, at)}),
                 engine::Sequence::create({engine::ScaleTo::create(0.4f, 1.2f * s),
                                           engine::ScaleTo::create(0.4f, s)})}));
        }
        animPhase = 3;
    } else {
        animPhase = 1;
        // One pulse lasts 0.27 + 0.27 = 0.54 s, so each box starts as the one before it ends and
        // the wave takes 1.62 s. Change the waits and the pulse times together.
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

// The ways out -------------------------------------------------------------------

void GameChooser::startLevel(WayOfPlaying way) {
    engine::AudioEngine::shared().playEffect("Level UP.mp3");
    // Switches the track only if sound is on and music is already playing, so a silent game stays
    // silent.
    if (RingAlert::isMusicSwitchAllowed())
        engine::AudioEngine::shared().playBackgroundMusic("music1.mp3",
                                                          engine::AudioEngine::Loop::Forever);
    // Stored before goLevel(), as the play screen reads its way of playing from this key.
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage,
                                                   GameShape::storedValue(way));
    // The menu keeps the popup (and so this chooser) alive until the action returns.
    popup.removeFromParentAndCleanup(true);
    // Takes the global AlertIndex, not levelNumber, so the global must still hold the level the
    // popup was opened for.
    SceneManager::goLevel(AlertIndex);
}

void GameChooser::cancel() {
    engine::AudioEngine::shared().playEffect(kClickSound);
    // Taken first: the opener's hook may drop the last reference to the popup.
    std::function<void()> callback = std::move(cancelCallback);
    popup.removeFromParentAndCleanup(true);
    // Only the local copy is used from here on, as this chooser may have gone with the popup. With
    // no hook set, the popup just closes.
    if (callback)
        callback();
}

// Keys, a controller, a switch ---------------------------------------------

void GameChooser::collectFocusTargets(engine::FocusList& list) const {
    list.addMenu(boxMenu);
}

engine::Node* GameChooser::getFocusStart() const {
    // The first pictures box, or null when its picture is missing.
    return picturesBoxes[0];
}

engine::Node* GameChooser::getFocusBackItem() const {
    return closeItem;
}
