// SPDX-License-Identifier: GPL-3.0-or-later
// Building a play screen: shuffle, modes, layout at every window size, buttons, touch registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/play/LevelContent.h"
#include "game/play/Levels.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::Vec2;

// Opens play screens with a chosen level, stored mode, seed and window size, and compares what was
// built with the level table. The expected values come from LevelContent, or from numbers on a
// 1024 x 768 layout multiplied by the window's scale factors. As the shuffle decides which object
// stands in which slot, the tests look an object's data up by the name the screen reports, not by
// its place in the table. Settings are stored before a screen is opened, because the pictures and
// the mode are checked on the freshly built screen.
class PlaySetUp : public qtest::PlayFixture {};

// Finds an object's table entry by name. A miss is recorded as a test failure without stopping,
// and the first entry is returned so that the caller still has a valid reference. The level must
// have a row, as the pointer is used unchecked.
const LevelObject& contentOf(int level, const std::string& name) {
    const LevelRow* row = LevelContent::row(level);
    for (const LevelObject& o : row->objects) {
        if (name == o.name)
            return o;
    }
    ADD_FAILURE() << name << " is not in level " << level;
    return row->objects[0];
}

// The node must be a Sprite, since the cast's result is used directly.
const std::string& pictureOf(const engine::Node* node) {
    return dynamic_cast<const engine::Sprite*>(node)->getFileName();
}

TEST_F(PlaySetUp, ShuffleConsumesOneRandomNumberPerIndexAndMovesTheListsTogether) {
    for (uint32_t seed : {1u, 1234u, 98765u}) {
        // The documented exchange: index i against next() % n.
        engine::Random::shared().seed(seed);
        // The expected order is worked out before the screen is opened, as both draw from the one
        // shared generator. openLevel then gets the same seed to start over from.
        std::vector<std::string> expected;
        for (const LevelObject& o : LevelContent::row(6)->objects) expected.push_back(o.name);
        for (unsigned i = 0; i < expected.size(); ++i) {
            // One number is drawn for each index even when nothing moves, so ten names use ten
            // numbers. The modulus is the full list size and not the part that is left: with ten
            // names and a draw of 27 at i = 0, d is 7 and names 0 and 7 change places. A later
            // index can move either of them again.
            unsigned d = engine::Random::shared().next() % expected.size();
            if (i != d)
                std::swap(expected[i], expected[d]);
        }
        PlayScreen* screen = openLevel(6, 1, seed);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getObjectNames(), expected) << "seed " << seed;
        ASSERT_EQ(screen->getBarNames().size(), 6u);
        // Slots count from 1 and the lists from 0, hence k - 1 throughout.
        for (int k = 1; k <= 10; ++k) {
            const std::string& name = screen->getObjectNames()[k - 1];
            const LevelObject& o = contentOf(6, name);
            // Looked up by name, so a position list shuffled out of step with the names fails
            // here.
            EXPECT_EQ(screen->getPositions()[k - 1], Vec2(o.x, o.y)) << name;
            EXPECT_EQ(pictureOf(object(k)), name + ".png");
            // Only the six wanted objects have a bar name; the list ends there.
            if (k <= 6) {
                EXPECT_EQ(screen->getBarNames()[k - 1], LevelContent::pictureBarName(6, name));
            }
        }
    }
}

TEST_F(PlaySetUp, EachLevelOpensThroughItsOwnEntryWithItsOwnRow) {
    // goLevel takes only the level number, so the mode has to be in the settings before it is
    // called.
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 2);
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE(level);
        SceneManager::goLevel(level);
        // The new scene is looked at only after a frame has run.
        stepFrames(1);
        ASSERT_EQ(runningScene()->getChildrenCount(), 1u);
        auto* screen = dynamic_cast<PlayScreen*>(runningScene()->getChildren()[0]);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getLevelNumber(), level);
        EXPECT_EQ(engine::UserDefault::shared().getIntegerForKey(SettingsKey::LevelNumberOfGame),
                  level);
        // No seed is set here, so the order is unknown. Sorting both lists compares just which
        // objects are in the round.
        std::vector<std::string> names = screen->getObjectNames(), expected;
        for (const LevelObject& o : LevelContent::row(level)->objects) expected.push_back(o.name);
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
    // The loop ended with level 12, so its scene is still the running one.
    EXPECT_NE(dynamic_cast<Level12*>(runningScene()->getChildren()[0]), nullptr);
}

TEST_F(PlaySetUp, TheSameSeedGivesTheSameRound) {
    // Copied, not referenced: the next openLevel builds another screen with its own list.
    std::vector<std::string> first = openLevel(2, 2, 77)->getObjectNames();
    std::vector<std::string> again = openLevel(2, 2, 77)->getObjectNames();
    std::vector<std::string> other = openLevel(2, 2, 78)->getObjectNames();
    EXPECT_EQ(first, again);
    // True for this pair of seeds. Different seeds could in principle shuffle alike, so try the
    // pair again if the seeds or the generator change.
    EXPECT_NE(first, other);
}

// One stored mode with what the screen must show for it. The stored value is also expected back
// unchanged from getImageType, even when it is not one of the modes 1 to 3.
struct ModeCase {
    int stored;
    const char* background;
    const char* box;
    bool labels;  // reading mode: names as text on "Text_Bk.png"
    int barKind;  // 1 "B_", 2 "I_", 0 the object's own picture / name
};

TEST_F(PlaySetUp, StoredModeDecidesBackgroundAndToolBar) {
    // Modes 0 and 7 take the background of mode 3 but not its text: their tool bar shows the
    // objects' own pictures on the ordinary boxes.
    const ModeCase cases[] = {
        {1, "FWP.jpg", "Bottom button.png", false, 1},
        {2, "Animal_SFS_BG.jpg", "Bottom button.png", false, 2},
        {3, "Reading recognition.jpg", "Text_Bk.png", true, 0},
        {0, "Reading recognition.jpg", "Bottom button.png", false, 0},  // never written
        {7, "Reading recognition.jpg", "Bottom button.png", false, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("stored mode " + std::to_string(c.stored));
        PlayScreen* screen = openLevel(10, c.stored);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getImageType(), c.stored);
        EXPECT_EQ(screen->getBackground()->getFileName(), c.background);
        // One box for each wanted object, which also proves that the other box picture was not
        // used.
        EXPECT_EQ(findByPicture(c.box).size(), 6u);
        for (int k = 1; k <= 10; ++k) {
            const PlayScreen::Slot& slot = screen->getSlot(k);
            const std::string& name = screen->getObjectNames()[k - 1];
            // Slots 7 to 10 hold decoys. They have an object in the scene but nothing in the tool
            // bar.
            if (k > 6) {
                EXPECT_FALSE(slot.barPicture) << k;
                EXPECT_FALSE(slot.barLabel) << k;
                continue;
            }
            // For kind 0 the bar name is the plain object name, which serves both as the text in
            // reading mode and as the picture in the fallback modes.
            const std::string bar = c.barKind == 1   ? LevelContent::pictureBarName(10, name)
                                    : c.barKind == 2 ? LevelContent::shadowBarName(10, name)
                                                     : name;
            // The list keeps the table's spelling. In reading mode "Ecllipse" is expected here,
            // and the corrected "Ellipse" only in the label's text below.
            EXPECT_EQ(screen->getBarNames()[k - 1], bar);
            if (c.labels) {
                // A slot has either a label or a picture, never both. The assertion stops the test
                // before an empty pointer is used.
                ASSERT_TRUE(slot.barLabel) << k;
                EXPECT_FALSE(slot.barPicture);
                // The one misspelt table name is shown spelled right.
                EXPECT_EQ(slot.barLabel->getString(), name == "Ecllipse" ? "Ellipse" : name);
                EXPECT_EQ(slot.barLabel->getFontName(), "SWEETASCANDY.TTF");
                EXPECT_EQ(slot.barLabel->getFontSize(), 21);
                EXPECT_EQ(slot.barLabel->getColor(), engine::Color3B(0, 0, 0));
            } else {
                ASSERT_TRUE(slot.barPicture) << k;
                EXPECT_FALSE(slot.barLabel);
                EXPECT_EQ(slot.barPicture->getFileName(), bar + ".png");
            }
        }
        EXPECT_EQ(screen->getObjectNames().size(), 10u);
        EXPECT_EQ(screen->getBarNames().size(), 6u);
    }
}

struct SizeCase {
    int width, height;
};

TEST_F(PlaySetUp, LayoutScalesWithTheWindow) {
    // The layout's own size, twice that size, and a wide window where the two factors differ. In
    // the last one sx is about 1.109 and sy about 0.833, so a mixed-up axis shows.
    for (SizeCase size : {SizeCase{1024, 768}, SizeCase{2048, 1536}, SizeCase{1136, 640}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        useWindowSize(size.width, size.height);
        PlayScreen* screen = openLevel(4, 1);
        ASSERT_NE(screen, nullptr);
        const float sx = size.width / 1024.0f, sy = size.height / 768.0f;
        // The smaller factor keeps pictures in proportion and inside the window: at 1136 x 640 it
        // is sy, 0.833.
        const float smin = std::min(sx, sy);
        EXPECT_FLOAT_EQ(screen->getScaleXFactor(), sx);
        EXPECT_FLOAT_EQ(screen->getScaleYFactor(), sy);
        EXPECT_FLOAT_EQ(screen->getScaleMin(), smin);
        for (int k = 1; k <= 10; ++k) {
            const LevelObject& o = contentOf(4, screen->getObjectNames()[k - 1]);
            const Vec2 at = object(k)->getPosition();
            // Positions are products of floats, so they are compared with a small tolerance and
            // not bit for bit.
            EXPECT_NEAR(at.x, o.x * sx, 1e-3) << o.name;
            EXPECT_NEAR(at.y, o.y * sy, 1e-3) << o.name;
            // Objects use the smaller factor on both axes and are not distorted. The background
            // and the tool bar boxes below stretch with sx and sy instead.
            EXPECT_FLOAT_EQ(object(k)->getScale(), smin);
            EXPECT_FLOAT_EQ(object(k)->getScaleY(), smin);
        }
        engine::Sprite* background = screen->getBackground();
        // The middle of the 1024 x 768 layout, so the stretched background covers the whole
        // window.
        EXPECT_NEAR(background->getPositionX(), 512 * sx, 1e-3);
        EXPECT_NEAR(background->getPositionY(), 384 * sy, 1e-3);
        EXPECT_FLOAT_EQ(background->getScaleX(), sx);
        EXPECT_FLOAT_EQ(background->getScaleY(), sy);
        // Boxes stand 130 apart. At 1136 wide the sixth is expected at 840 * 1.109375 = 931.875.
        const float boxX[] = {190, 320, 450, 580, 710, 840};
        for (int k = 1; k <= 6; ++k) {
            EXPECT_NEAR(screen->getBarBox(k)->getPositionX(), boxX[k - 1] * sx, 1e-3);
            EXPECT_NEAR(screen->getBarBox(k)->getPositionY(), 54 * sy, 1e-3);
            EXPECT_FLOAT_EQ(screen->getBarBox(k)->getScaleX(), sx);
            EXPECT_FLOAT_EQ(screen->getBarBox(k)->getScaleY(), sy);
            // The picture shares its box's position exactly, but not its scale: the box stretches
            // and the picture does not.
            EXPECT_EQ(screen->getSlot(k).barPicture->getPosition(),
                      screen->getBarBox(k)->getPosition());
            EXPECT_FLOAT_EQ(screen->getSlot(k).barPicture->getScale(), smin);
        }
        struct Button {
            engine::MenuItemImage* item;
            float x, y;
        };
        // The buttons scale like the objects: places by sx and sy, size by the smaller factor.
        for (Button b :
             {Button{screen->getHintItem(), 61, 102}, Button{screen->getBombItem(), 61, 37},
              Button{screen->getVoiceItem(), 963, 37}, Button{screen->getAbcItem(), 963, 102},
              Button{screen->getBackItem(), 75, 710}}) {
            ASSERT_NE(b.item, nullptr);
            EXPECT_NEAR(b.item->getPositionX(), b.x * sx, 1e-3);
            EXPECT_NEAR(b.item->getPositionY(), b.y * sy, 1e-3);
            EXPECT_FLOAT_EQ(b.item->getScale(), smin);
        }
        // A tap at the scaled place of an object finds that object.
        tap(slotCentre(1));
        // Ties the drawn layout to the hit test: had only one of them been scaled, the tap would
        // miss slot 1.
        EXPECT_EQ(screen->getTouchedNumber(), 1);
    }
}

TEST_F(PlaySetUp, ReadingToolBarStandsInTwoRowsOfThree) {
    // A window with different factors for the two axes, so a position scaled by the wrong one
    // fails.
    useWindowSize(1136, 640);
    PlayScreen* screen = openLevel(8, 3);
    const float sx = 1136 / 1024.0f, sy = 640 / 768.0f;
    // Slots 1 to 3 form the upper row and 4 to 6 the lower one, with columns 260 apart. y grows
    // upwards, so 80 lies above 27.
    const Vec2 boxes[] = {{252, 80}, {512, 80}, {772, 80}, {252, 27}, {512, 27}, {772, 27}};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NEAR(screen->getBarBox(k)->getPositionX(), boxes[k - 1].x * sx, 1e-3);
        EXPECT_NEAR(screen->getBarBox(k)->getPositionY(), boxes[k - 1].y * sy, 1e-3);
        // Centred across; raised into the pill's body, by under a tenth of the pill's height.
        const Vec2 label = screen->getSlot(k).barLabel->getPosition();
        const Vec2 box = screen->getBarBox(k)->getPosition();
        EXPECT_FLOAT_EQ(label.x, box.x);
        EXPECT_GT(label.y, box.y);
        // The label may be raised, but not by a tenth of the box or more. The box is measured as
        // scaled, so the limit follows the window.
        EXPECT_LT(label.y - box.y, 0.1f * screen->getBarBox(k)->getBoundingBox().size.height);
        // At this size sy is the smaller factor, 0.833 against 1.109 for sx.
        EXPECT_FLOAT_EQ(screen->getSlot(k).barLabel->getScale(), sy);
    }
}

TEST_F(PlaySetUp, ButtonsInMenuOrderWithPicturesFromTheStoredSettings) {
    PlayScreen* screen = openLevel(1, 1);
    // The order of the menu's children is compared, not just their presence. The name bubble is a
    // child of the same menu and comes last.
    std::vector<engine::Node*> expected = {screen->getHintItem(), screen->getBackItem(),
                                           screen->getBombItem(), screen->getVoiceItem(),
                                           screen->getAbcItem(),  screen->getNameBubble()};
    EXPECT_EQ(screen->getHudMenu()->getChildren(), expected);
    EXPECT_EQ(screen->getHudMenu()->getZOrder(), 1);
    EXPECT_EQ(screen->getHudMenu()->getPosition(), Vec2(0, 0));
    // Never written: both off.
    EXPECT_EQ(pictureOf(screen->getAbcItem()->getNormalImage()), "abc off.png");
    EXPECT_EQ(pictureOf(screen->getVoiceItem()->getNormalImage()), "Voice off.png");
    EXPECT_EQ(pictureOf(screen->getHintItem()->getSelectedImage()), "magnifying glass.png");

    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    engine::UserDefault::shared().setBoolForKey(SettingsKey::SpellingCheck, true);
    // Opened again, so that the buttons are built with the settings just stored.
    screen = openLevel(1, 1);
    EXPECT_EQ(pictureOf(screen->getAbcItem()->getNormalImage()), "abc.png");
    EXPECT_EQ(pictureOf(screen->getAbcItem()->getSelectedImage()), "abc.png");
    EXPECT_EQ(pictureOf(screen->getVoiceItem()->getNormalImage()), "Voice on.png");
}

TEST_F(PlaySetUp, NameBubbleStartsHiddenWithItsLabel) {
    PlayScreen* screen = openLevel(3, 1);
    engine::MenuItemImage* bubble = screen->getNameBubble();
    // Hidden by a scale of zero and not by being absent. The label is the bubble's child, so it
    // shrinks away with it.
    EXPECT_EQ(bubble->getScale(), 0);
    EXPECT_NEAR(bubble->getPositionX(), 321, 1e-3);
    EXPECT_NEAR(bubble->getPositionY(), 443, 1e-3);
    engine::LabelTTF* label = screen->getNameLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), bubble);
    EXPECT_EQ(label->getString(), "Veko");
    // Relative to the bubble, as the label is its child, and not a place on the screen.
    EXPECT_EQ(label->getPosition(), Vec2(125, 38));
    EXPECT_EQ(label->getZOrder(), 1);
    EXPECT_FLOAT_EQ(label->getFontSize(), 25.5f);
}

TEST_F(PlaySetUp, DrawingOrderPutsObjectsOverTheToolBarAndButtonsOnTop) {
    PlayScreen* screen = openLevel(5, 2);
    const std::vector<engine::Node*>& children = screen->getChildren();
    // A node that is not among the children gets the index children.size().
    auto indexOf = [&](const engine::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    EXPECT_EQ(indexOf(screen->getBackground()), 0);
    for (int k = 1; k <= 6; ++k) {
        // All six boxes come before the first bar picture, and all bar pictures before the first
        // object. A later child is drawn over an earlier one of the same z-order.
        EXPECT_LT(indexOf(screen->getBarBox(k)), indexOf(screen->getSlot(1).barPicture.get()));
        EXPECT_LT(indexOf(screen->getSlot(k).barPicture.get()), indexOf(object(1)));
    }
    // The cast keeps both sides signed, as the iterator difference is.
    EXPECT_EQ(indexOf(screen->getHudMenu()), long(children.size()) - 1);
}

TEST_F(PlaySetUp, RegistersOnceAsTargetedReceiverAndOneWrongTapCountsOne) {
    PlayScreen* screen = openLevel(7, 1);
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_TRUE(dispatcher->isTargetedDelegate(screen));
    EXPECT_FALSE(dispatcher->isStandardDelegate(screen));
    // Taken before the tap and compared after a frame, so a late second registration is noticed.
    const size_t targeted = dispatcher->getTargetedCount();
    tap(emptySpot());
    // A screen registered twice would get the same tap twice and count 2.
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
    EXPECT_EQ(screen->getWrongStreak(), 1);
    EXPECT_EQ(audio().count("playEffect", "wrongold.mp3"), 1);
    stepFrames(1);
    EXPECT_EQ(dispatcher->getTargetedCount(), targeted);
}

TEST_F(PlaySetUp, LogsTheVolumeAndListSizes) {
    openLevel(9, 1);
    EXPECT_TRUE(logContains("Current Volume-level:1.0"));
    // Lower bounds, because other log lines may hold the same text.
    EXPECT_GE(logCount("10"), 2);  // the shuffle's two counts, then the ten names
    EXPECT_GE(logCount("6"), 1);
}

TEST_F(PlaySetUp, EveryPlayAssetLoads) {
    const PlayAssetNames names = LevelContent::assetNames();
    // These checks do not stop at the first failure, so one run names all the pictures that do not
    // load.
    for (const std::string& picture : names.pictures)
        EXPECT_NE(engine::Sprite::create(picture), nullptr) << picture;
    for (const std::string& font : names.fonts)
        EXPECT_NE(engine::LabelTTF::create("Abc", font, 20), nullptr) << font;
    // 36 rounds in all. Slots 7 to 10 are included, so a decoy without its picture fails as well.
    for (int level = 1; level <= 12; ++level) {
        for (int mode = 1; mode <= 3; ++mode) {
            PlayScreen* screen = openLevel(level, mode);
            ASSERT_NE(screen, nullptr);
            for (int k = 1; k <= PlayScreen::kSlotCount; ++k)
                EXPECT_NE(screen->getSlot(k).object, nullptr)
                    << level << "/" << mode << " slot " << k;
        }
    }
}

}  // namespace
