// SPDX-License-Identifier: GPL-3.0-or-later
// Level select.
#include "game/menus/LevelSelect.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/FocusList.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameShape.h"
#include "game/app/Globals.h"
#include "game/app/HostBridge.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/app/ScreenFactory.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/MenuPanel.h"
#include "game/menus/SlidingLayer.h"
#include "game/play/LevelContent.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"

namespace {

// Played first in each button handler, before it is decided whether the press does anything.
constexpr const char* kClick = "main_button (mp3cut).mp3";
// The saved picture is shown being taken: a flash, a click, and the picture flying small into
// the corner by the button, so a parent sees something happened.
constexpr const char* kCameraSound = "Camera.mp3";
constexpr float kFlashSeconds = 0.35f;
// The thumbnail lives 0.6 s flying, 0.8 s at rest and 0.3 s fading, 1.7 s in all. The flash is
// over after 0.35 s, while the picture is still on its way.
constexpr float kFlySeconds = 0.6f;
constexpr float kThumbnailScale = 0.16f;
constexpr float kThumbnailStays = 0.8f;
// A level button pulses while its files are on their way.
constexpr int kWaitPulseTag = 0x7761;
// One direction of the pulse. Growing and shrinking back take 0.7 s together.
constexpr float kWaitPulseSeconds = 0.35f;
constexpr float kWaitPulseScale = 1.12f;

// Badge picture for a way of playing and a stored star value.
const char* badgeFor(WayOfPlaying way, int stars) {
    static const char* const lit[GameShape::kWayCount][GameShape::kMaxStars] = {
        {"Star_1_1-ipad.png", "Star_1_2-ipad.png", "Star_1_3-ipad.png"},
        {"Star_2_1-ipad.png", "Star_2_2-ipad.png", "Star_2_3-ipad.png"},
        {"Star_3_1-ipad.png", "Star_3_2-ipad.png", "Star_3_3-ipad.png"}};
    // No stars, or a value outside the table, gives the same unlit badge for each way of playing.
    // This test also keeps stars - 1 within the table's columns.
    if (stars < 1 || stars > GameShape::kMaxStars)
        return "Star_1-ipad.png";
    // Three stars for the way at index 1 read lit[1][2], "Star_2_3-ipad.png".
    return lit[GameShape::indexOf(way)][stars - 1];
}

engine::Array* arrayOf(engine::MenuItemSprite* const (&buttons)[6]) {
    engine::Array* array = engine::Array::create();
    for (engine::MenuItemSprite* b : buttons) array->addObject(b);  // a missing one is skipped
    return array;
}

}  // namespace

LevelSelect* LevelSelect::create() {
    return createScreen<LevelSelect>();
}

LevelSelect::~LevelSelect() = default;

// Levels 1 to 6 map to buttons1[0..5] and 7 to 12 to buttons2[0..5]; level 8 gives 8 - 6 - 1 = 1.
// The answer is null for any other number, including the 0 that waitingLevel holds when idle, and
// for a button that could not be built, so callers must check it.
engine::MenuItemSprite* LevelSelect::getLevelButton(int level) const {
    if (level >= 1 && level <= kLevelsPerRow)
        return buttons1[level - 1];
    if (level > kLevelsPerRow && GameShape::isLevel(level))
        return buttons2[level - kLevelsPerRow - 1];
    return nullptr;
}

bool LevelSelect::init() {
    if (!XTLayer::init())
        return false;
    // Registered now, before the rows register on entering: among equal priorities the rows
    // are served first and this screen sees every touch last.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, 0, engine::TouchSwallowing::Swallow);
    setTouchEnabled(true);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    width = win.width;
    height = win.height;
    // Positions are written for a 1024 x 768 screen. scaleX and scaleY stretch them to the window,
    // while scaleMin sizes the pictures so that they keep their proportions. A 1280 x 768 window
    // gives 1.25, 1 and 1; only the background is stretched unevenly.
    scaleX = width / 1024;
    scaleY = height / 768;
    scaleMin = std::min(scaleX, scaleY);

    background = engine::Sprite::create("BG.jpg");
    if (background) {
        background->setPosition(512 * scaleX, 384 * scaleY);
        background->setScaleX(scaleX);
        background->setScaleY(scaleY);
        addChild(background, 0);
    }

    backItem =
        engine::MenuItemImage::create("Back12.png", "Back12.png", this, &LevelSelect::OnBack);
    if (backItem) {
        backItem->setPosition(55 * scaleX, 715 * scaleY);
        backItem->setScale(scaleMin);
    }
    parentsItem = engine::MenuItemImage::create("PG_2_Font_For_Parents-ipad.png",
                                                "PG_2_Font_For_Parents-ipad.png", this,
                                                &LevelSelect::OnPrivacy);
    if (parentsItem) {
        parentsItem->setPosition(970 * scaleX, 730 * scaleY);
        parentsItem->setScale(scaleMin);
    }
    smallMenu = engine::Menu::createWithList({parentsItem, backItem});
    if (smallMenu) {
        // With the menu at the origin, the positions given to its items above count from this
        // layer's own corner.
        smallMenu->setPosition(0, 0);
        addChild(smallMenu, 1);
    }

    ProgressDatabase db;
    // One opened database serves both rows of buttons. It must stay open until the last
    // makeLevelButton call has read its stars.
    db.open(ProgressDatabase::OpenFailure::Logged);

    for (int level = 1; level <= kLevelsPerRow; ++level) {
        // Tags run from 0 to 5 in both rows, so a tag alone does not name a level; the row's
        // handler supplies the first level to add it to.
        buttons1[level - 1] = makeLevelButton(
            level, engine::menuHandler(&LevelSelect::Mix_Pannel_Action), tagCount1, db);
        ++tagCount1;
    }
    panel1 = MenuPanel::createWithArray(arrayOf(buttons1));
    // The second button only lends its size to the row. Start and end height are equal, so the row
    // moves sideways only.
    slider1 = makeRow(panel1, buttons1[1], 350, 200, 350);

    for (int level = kLevelsPerRow + 1; level <= GameShape::kLevelCount; ++level) {
        buttons2[level - kLevelsPerRow - 1] = makeLevelButton(
            level, engine::menuHandler(&LevelSelect::Mix2_Pannel_Action), tagCount2, db);
        ++tagCount2;
    }
    panel2 = MenuPanel::createWithArray(arrayOf(buttons2));
    slider2 = makeRow(panel2, buttons2[1], 20, 210, 20);

    // Both panels stay off while the rows slide in. Enable_MixMenus turns them on, and
    // collectFocusTargets reads the same flag to hold back the keyboard and switch focus.
    panel2->setEnabled(false);
    panel1->setEnabled(false);

    scorePlate = engine::Sprite::create("PG_2_Score-ipad.png");
    if (scorePlate) {
        scorePlate->setPosition(512 * scaleX, 726 * scaleY);
        scorePlate->setScale(scaleMin);
        addChild(scorePlate, 1);
    }

    // The total is summed from the values the badges show: rows appended after a cut-short
    // first seeding would make a sum over fixed row keys disagree with the badges for ever.
    int sum = 0;
    for (const auto& level : starValues) {
        for (int stars : level) sum += stars;
    }
    char total[32];
    // The stored stars are added over all levels and ways, then divided by the most one way can
    // earn. The division drops the remainder: with a maximum of 3, a sum of 7 shows as 2.
    std::snprintf(total, sizeof total, "%d/%d", sum / GameShape::kMaxStars, GameShape::kStarTotal);
    scoreLabel = engine::LabelTTF::create(total, "AmericanTypewriter-Bold", 24);
    if (scoreLabel) {
        scoreLabel->setColor(engine::Color3B(255, 127, 0));
        scoreLabel->setPosition(485 * scaleX, 728 * scaleY);
        addChild(scoreLabel, 1);
    }

    // The 1.5 s equal the length of the rows' movement in makeRow; change the two together, or the
    // buttons come alive before the rows rest or stay dead after it.
    schedule(&LevelSelect::Enable_MixMenus, 1.5f);
    db.close();
    return true;
}

engine::MenuItemSprite* LevelSelect::makeLevelButton(int level, engine::MenuHandler handler,
                                                     int tag, ProgressDatabase& db) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "PG_2_L_%d.png", level);
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(
        engine::Sprite::create(picture), engine::Sprite::create(picture), nullptr, this, handler);
    // The loop goes on even when the button could not be made, because starValues must still be
    // filled for the total that init() sums afterwards.
    for (WayOfPlaying way : GameShape::kWays) {
        const int index = GameShape::indexOf(way);
        int stars = db.readShownStar(level, GameShape::storedValue(way));
        // A value that is not a valid star count becomes 0 here, before it reaches either the
        // badge or the total, so the two agree.
        stars = GameShape::isStars(stars) ? stars : 0;
        starValues[level - 1][index] = stars;
        if (!button)
            continue;
        // The array is reused for each level and ends up holding the last level's badges. Each
        // badge is kept by the button it is added to.
        badges[index] = engine::Sprite::create(badgeFor(way, stars));
        if (badges[index]) {
            // Stored values 1, 2 and 3 put the badges at x = 102, 142 and 182, in the button's own
            // unscaled coordinates.
            badges[index]->setPosition(62.0f + 40.0f * GameShape::storedValue(way), 105);
            button->addChild(badges[index]);
        }
    }
    if (!button)
        return nullptr;
    button->setScale(scaleMin);
    button->setTag(tag);
    return button;
}

SlidingLayer* LevelSelect::makeRow(MenuPanel* panel, engine::MenuItemSprite* second, float startY,
                                   float endX, float endY) {
    // One button's size stands for the whole row; 220 x 160 is used when the second button is
    // missing.
    const engine::Size button = second ? second->getContentSize() : engine::Size(220, 160);
    panel->alignItemsHorizontallyWithPadding(50 * scaleMin);
    // Right to left (Arabic) the levels read from the right: the first level at the row's
    // right end, the row flying in from the right and resting against it. The buttons keep
    // their order (keys and the switch still go from the first level on).
    const bool mirrored = Language::shared().getDirection() == TextDirection::RightToLeft;
    if (mirrored) {
        // Negating x mirrors the layout about the panel's origin: a button at -300 moves to 300.
        // This has to follow the alignment, which sets the positions.
        for (engine::Node* item : panel->getChildren()) item->setPositionX(-item->getPositionX());
    }
    panel->setContentSize(engine::Size(button.width * scaleMin, button.height * scaleMin));
    // The strip is 7.14 button widths long, for six buttons and the space around them. A 220 wide
    // button at scale 1 gives 1570.8, wider than a 1024 window, which is why the row scrolls.
    const float stripWidth = static_cast<float>(double(scaleMin) * (7.14 * double(button.width)));
    SlidingLayer* row = SlidingLayer::create(SlideHorizontal, engine::Size(stripWidth, 0),
                                             engine::Rect(0, 0, width, 155 * scaleMin),
                                             engine::Color4B(0, 0, 0, 0));
    if (!row)
        return nullptr;
    row->addChildWithSize(panel, panel->getContentSize(), AlignCenter);
    // The strip's left edge, or mirrored its right edge that far from the window's right.
    const auto across = [&](float x) { return mirrored ? width - x - stripWidth : x; };
    // In a 1024 window at scale 1, an end x of 200 becomes 1024 - 200 - 1570.8 = -746.8 when
    // mirrored. The strip's right edge then rests at 824, 200 from the window's right.
    row->setPosition(across(-950 * scaleMin), startY * scaleMin);
    row->runAction(
        engine::MoveTo::create(1.5f, engine::Vec2(across(endX * scaleMin), endY * scaleMin)));
    addChild(row, 5);
    return row;
}

void LevelSelect::Enable_MixMenus(float) {
    if (panel2)
        panel2->setEnabled(true);
    if (panel1)
        panel1->setEnabled(true);
    // A scheduled method is called again at each interval, so it takes itself off after the first
    // call.
    unschedule(&LevelSelect::Enable_MixMenus);
}

// Switches the items and leaves the menu's own flag alone. A panel therefore still reports itself
// enabled while the chooser is open, and the entrance test in collectFocusTargets is not affected.
void LevelSelect::modifyMenu(engine::Menu* menu, bool enabled) {
    if (!menu)
        return;
    for (engine::Node* child : menu->getChildren()) {
        if (!child)
            break;
        if (auto* item = dynamic_cast<engine::MenuItem*>(child))
            item->setEnabled(enabled);
    }
}

void LevelSelect::Mix_Pannel_Action(engine::Ref* sender) {
    levelTapped(sender, 1);
}

void LevelSelect::Mix2_Pannel_Action(engine::Ref* sender) {
    // Tag 0 in this row is level 7, one more than kLevelsPerRow; the two must change together.
    levelTapped(sender, 7);
}

void LevelSelect::levelTapped(engine::Ref* sender, int firstLevel) {
    engine::AudioEngine::shared().playEffect(kClick);
    // The click has already sounded, so a tap refused here is heard but opens nothing.
    if (TAG_IS_TOUCH_ENABLED != 1)
        return;
    auto* item = static_cast<engine::Node*>(sender);
    // A missing sender gives -1, which the range test below refuses.
    const int tag = item ? item->getTag() : -1;
    if (tag < 0 || tag > 5)
        return;
    // In the second row tag 4 gives 7 + 4 = level 11.
    waitForLevel(firstLevel + tag);
}

// A tap on another level while one waits takes over; an answer for an earlier tap, or one
// that comes after this screen has gone, changes nothing.
void LevelSelect::waitForLevel(int level) {
    // Must come before waitingLevel is overwritten, because stopWaiting finds the pulsing button
    // through it.
    stopWaiting();
    // The ticket tells two taps on the same level apart, which the level number could not.
    const unsigned ticket = ++waitTicket;
    waitingLevel = level;
    // The callback may outlive the screen. It holds only a weak reference to the token, so the
    // token still dies with the screen and shows that `this` is gone.
    std::weak_ptr<int> alive = aliveToken;
    HostBridge::prepareLevel(level, [this, alive, level, ticket](bool ready) {
        // The token is tested first: reading waitTicket goes through `this`, which is valid only
        // while the token lives.
        if (alive.expired() || ticket != waitTicket)
            return;
        stopWaiting();
        // The screen may still exist after it has left the stage, and a chooser may already be
        // open. In both cases, as when the files are not ready, the wait simply ends.
        if (ready && isRunning() && !getChildByTag(kPopupTag))
            openChooser(level, LevelContent::theme(level).c_str());
    });
    engine::MenuItemSprite* button = getLevelButton(level);
    // The host may answer inside the prepareLevel call. stopWaiting has then already set
    // waitingLevel to 0, and a pulse started now would have nothing to end it.
    if (waitingLevel != level || ticket != waitTicket || !button)
        return;  // answered at once
    // The sizes are multiples of the button's normal scale: at scaleMin 0.5 it swings between 0.56
    // and 0.5.
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(kWaitPulseSeconds, scaleMin * kWaitPulseScale),
         engine::ScaleTo::create(kWaitPulseSeconds, scaleMin)}));
    if (pulse) {
        pulse->setTag(kWaitPulseTag);
        button->runAction(pulse);
    }
}

void LevelSelect::stopWaiting() {
    if (engine::MenuItemSprite* button = getLevelButton(waitingLevel)) {
        button->stopActionByTag(kWaitPulseTag);
        // The pulse can be stopped at any size in between, so the normal scale is put back by
        // hand.
        button->setScale(scaleMin);
    }
    waitingLevel = 0;
}

void LevelSelect::openChooser(int level, const char* name) {
    // The theme name and AlertIndex are set before the popup is created, so they are already in
    // place while it is being built.
    engine::UserDefault::shared().setStringForKey(SettingsKey::LevelNAme, name);
    AlertIndex = level;
    modifyMenu(panel2, false);
    modifyMenu(panel1, false);
    // Takes away a chooser that is still there, so that kPopupTag stands for one popup at most.
    removeChildByTag(kPopupTag, true);
    RingAlert* popup = RingAlert::create();
    if (!popup) {
        // Without a chooser the child would face twelve dead buttons.
        engine::log("LevelSelect: the chooser could not be opened");
        // Undoes the two modifyMenu calls above, as closing the chooser would have done.
        onChooserClosed();
        return;
    }
    popup->setCancelCallback([this] { onChooserClosed(); });
    addChild(popup, kPopupZOrder, kPopupTag);
}

void LevelSelect::onChooserClosed() {
    modifyMenu(panel2, true);
    modifyMenu(panel1, true);
}

void LevelSelect::OnBack(engine::Ref*) {
    engine::AudioEngine::shared().playEffect(kClick);
    SceneManager::goMainMenu();
}

void LevelSelect::OnPrivacy(engine::Ref*) {
    engine::AudioEngine::shared().playEffect(kClick);
    ImageGenerate1();
}

void LevelSelect::ImageGenerate1() {
    engine::RenderTexture* target = engine::RenderTexture::create(int(width), int(height));
    if (!target) {
        engine::log("LevelSelect: no picture target for \"Image_Save.png\"");
        return;
    }
    target->setPosition(width / 2, height / 2);
    target->begin();
    // Draws the whole scene, not just this layer. The thumbnail and flash are added only after
    // saving, so this picture's own effects are not in it.
    if (engine::Node* scene = getParent())
        target->visitNode(scene);
    target->end();
    // The camera effects appear only when the file was written; after a failed save the screen
    // shows nothing new.
    if (target->saveToFile("Image_Save.png"))
        showPictureTaken(target);
}

void LevelSelect::showPictureTaken(engine::RenderTexture* target) {
    engine::AudioEngine::shared().playEffect(kCameraSound);
    // The thumbnail uses the texture just drawn and does not load the saved file again.
    engine::Sprite* thumbnail = engine::Sprite::createWithTexture(target->getTexture());
    if (thumbnail) {
        // A white edge, like a print, so the small picture stands out from the screen it shows.
        const engine::Size size = thumbnail->getContentSize();
        // Measured at full size. At the final scale of 0.16 the edge is about 4 units wide.
        const float edge = 24;
        if (engine::LayerColor* frame =
                engine::LayerColor::create(engine::Color4B(255, 255, 255, 255),
                                           size.width + 2 * edge, size.height + 2 * edge)) {
            // Shifted by one edge and two edges larger, the frame shows equally on all sides: a
            // 1024 wide picture gets a 1072 wide frame from -24. Order -1 puts it behind the
            // picture.
            frame->setPosition(-edge, -edge);
            thumbnail->addChild(frame, -1);
        }
        thumbnail->setPosition(width / 2, height / 2);
        // The thumbnail lies one step below the flash and two below the chooser's order, so the
        // flash covers it at first and then reveals it.
        addChild(thumbnail, kPopupZOrder - 2, kThumbnailTag);
        // The sequence waits for the whole spawn, so the rest begins once both the flight and the
        // shrinking are done. RemoveSelf must come last, as it takes the node off the screen.
        thumbnail->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::MoveTo::create(
                      kFlySeconds, engine::Vec2(width - 90 * scaleMin, height - 130 * scaleMin)),
                  engine::ScaleTo::create(kFlySeconds, kThumbnailScale)}),
             engine::DelayTime::create(kThumbnailStays), engine::FadeOut::create(0.3f),
             engine::RemoveSelf::create()}));
    }
    engine::LayerColor* flash =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), width, height);
    if (flash) {
        addChild(flash, kPopupZOrder - 1, kFlashTag);
        flash->runAction(engine::Sequence::create(
            {engine::FadeOut::create(kFlashSeconds), engine::RemoveSelf::create()}));
    }
}

bool LevelSelect::touchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    engine::log("%.f,%.f", p.x, p.y);
    // Accepting the touch makes this screen swallow it; the position is worked out only for the
    // log.
    return true;
}

// Keys, a controller, a switch ---------------------------------------------

void LevelSelect::collectFocusTargets(engine::FocusList& list) {
    // While the rows fly in nothing is offered: the ring waits for the first level rather
    // than rest on a corner button a press could take by surprise.
    if ((panel1 && !panel1->isEnabled()) || (panel2 && !panel2->isEnabled()))
        return;
    // The corner menu is listed without the flag the rows get, since its buttons do not scroll.
    list.addMenu(smallMenu);
    // The rows' buttons count even off the window: focusing one scrolls its row.
    list.addMenu(panel1, true);
    list.addMenu(panel2, true);
}

engine::Node* LevelSelect::getFocusStart() const {
    return buttons1[0];
}

int LevelSelect::getFocusGroup(const engine::Node* target) const {
    // Group 0 stands for no target. The rows are told apart by the button's direct parent, so
    // level buttons must stay direct children of their panel.
    if (!target)
        return 0;
    if (target->getParent() == panel1)
        return 1;
    if (target->getParent() == panel2)
        return 2;
    return 3;  // back and the parents' button
}

engine::Node* LevelSelect::getFocusBackItem() const {
    return backItem;
}

void LevelSelect::revealFocusTarget(engine::Node* target) {
    if (!target)
        return;
    // A corner button belongs to neither panel and gives null, so focusing it scrolls nothing.
    SlidingLayer* row = target->getParent() == panel1   ? slider1
                        : target->getParent() == panel2 ? slider2
                                                        : nullptr;
    if (row)
        row->revealRect(engine::FocusList::worldBounds(target));
}
