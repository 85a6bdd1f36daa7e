// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons: hint, bomb, the label and voice switches.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::Vec2;

// Presses the tool buttons of an open play screen and reads the outcome from object scales and
// positions, the wrong count, the recorded clicks, the buttons' pictures and the stored settings.
// The fixture opens a level, turns a press into a tap on the item's centre and moves time only
// when told to. Expected scales and positions therefore depend on the total time stepped since the
// press, and changing one step shifts the checks after it. Objects 1 to 6 are the wanted ones and
// 7 to 10 the decoys. Settings outlive a screen, so the switch test puts each one back to false.
class PlayTools : public qtest::PlayFixture {
  protected:
    void pressHint() { tap(centreOf(screen()->getHintItem())); }
    void pressBomb() { tap(centreOf(screen()->getBombItem())); }
    int clicks() const { return audio().count("playEffect", "main_button (mp3cut).mp3"); }
};

TEST_F(PlayTools, SixHintsPulseTheWantedInSlotOrderAndASeventhOnlyClicks) {
    PlayScreen* screen = openLevel(1, 1);
    const float smin = screen->getScaleMin();
    for (int k = 1; k <= 6; ++k) {
        pressHint();
        EXPECT_EQ(screen->getWrongObjectCount(), k);
        EXPECT_TRUE(screen->isMarked(object(k)));
        // After object 6 come the decoys, so there is no next wanted object to check.
        if (k < 6) {
            EXPECT_FALSE(screen->isMarked(object(k + 1)));
        }
        // Half a second is the first leg of the pulse, so object k is at its 1.1 peak while the
        // earlier ones are further along. Pulse 1 is 3 s old when the loop ends, pulse 6 only 0.5
        // s.
        stepSeconds(0.5);
        EXPECT_NEAR(object(k)->getScale(), 1.1f * smin, 1e-4) << k;
    }
    pressHint();
    // The seventh press is heard but not charged: seven clicks against a wrong count of six.
    EXPECT_EQ(screen->getWrongObjectCount(), 6);
    EXPECT_EQ(clicks(), 7);
    for (int k = 7; k <= 10; ++k) EXPECT_EQ(object(k)->getNumberOfRunningActions(), 0u) << k;
    // The pulse: 1.1, 0.9, 1.1, 0.9 times the object's size, 0.5 s each, then its own size
    // again, so a hinted object is not left smaller than the rest.
    stepSeconds(1.5);  // object 6's pulse began 0.5 s ago
    // Object 6 is now 2.0 s into its pulse, at the end of the fourth leg. The return to its own
    // size has not begun, so 0.9 is exact here.
    EXPECT_NEAR(object(6)->getScale(), 0.9f * smin, 1e-4);
    stepSeconds(0.25);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NEAR(object(k)->getScale(), smin, 1e-4) << k;
        EXPECT_EQ(object(k)->getNumberOfRunningActions(), 0u) << k;
    }
}

TEST_F(PlayTools, HintSkipsAWantedObjectAlreadyTouched) {
    PlayScreen* screen = openLevel(2, 3);
    const Vec2 empty = emptySpot();
    // Pressing on the object but letting go over an empty spot marks it without finding it.
    touchDown(slotCentre(1).x, slotCentre(1).y);
    touchUp(empty.x, empty.y);  // touched, not found
    pressHint();
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(object(1)->getScale(), screen->getScaleMin());
    EXPECT_NEAR(object(2)->getScale(), 1.1f * screen->getScaleMin(), 1e-4);
    // The one wrong comes from the hint; the touch that was let go elsewhere adds none.
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
}

// A find accepted during the 2 s pulse must still end at scale 0 and let the round end.
class HintThenFind : public PlayTools, public ::testing::WithParamInterface<double> {};

// Each parameter is the age of the pulse in seconds when object 1 is found.
TEST_P(HintThenFind, FoundObjectEndsAtZeroAndTheRoundEnds) {
    PlayScreen* screen = openLevel(3, 1);
    pressHint();
    stepSeconds(GetParam());
    tap(slotCentre(1));
    // The bar picture disappears in the same step as the tap, which shows the find was accepted
    // while the pulse ran.
    EXPECT_FALSE(screen->getSlot(1).barPicture->isVisible());
    stepSeconds(1.1);
    EXPECT_EQ(object(1)->getScale(), 0.0f);
    // Even the earliest find, at 0.3 s, is now 3.4 s after the hint, well past the 2 s pulse. A
    // pulse still running would have brought the object back to its own size.
    stepSeconds(2.0);  // past the end the pulse would have had
    EXPECT_EQ(object(1)->getScale(), 0.0f);
    for (int k = 2; k <= 6; ++k) findSlot(k);
    EXPECT_GE(stepUntil([&] { return findByTag(PlayScreen::kPopupTag) != nullptr; }), 0);
    // The hint is the only wrong of the round; the six finds add none.
    EXPECT_EQ(storedWrongObject(), 1);
}

// 0.3 falls in the first growing leg, 0.9 in the shrinking second and 1.9 just before the fourth
// ends.
INSTANTIATE_TEST_SUITE_P(IntoThePulse, HintThenFind, ::testing::Values(0.3, 0.9, 1.9));

TEST_F(PlayTools, BombDropsThreeDecoysForFree) {
    PlayScreen* screen = openLevel(4, 2);
    // Eleven entries let the index equal the object's number; entry 0 stays unused.
    Vec2 start[11];
    for (int k = 1; k <= 10; ++k) start[k] = object(k)->getPosition();
    pressBomb();
    EXPECT_EQ(clicks(), 1);
    for (int k = 8; k <= 10; ++k) EXPECT_EQ(object(k)->getZOrder(), 100);
    // Object 7 is a decoy too, but the bomb leaves it alone.
    EXPECT_EQ(object(7)->getZOrder(), 0);
    // The decoys shake sideways before falling: 20 to the right at 0.1 s, 20 to the left at 0.4 s.
    stepSeconds(0.1);
    EXPECT_NEAR(object(8)->getPositionX(), start[8].x + 20, 1e-3);
    stepSeconds(0.3);
    EXPECT_NEAR(object(9)->getPositionX(), start[9].x - 20, 1e-3);
    stepSeconds(1.0);
    for (int k = 8; k <= 10; ++k) {
        EXPECT_NEAR(object(k)->getPositionX(), start[k].x, 1e-3) << k;
        EXPECT_NEAR(object(k)->getPositionY(), start[k].y - 1000, 1e-3) << k;
    }
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(object(k)->getPosition(), start[k]) << k;
    EXPECT_EQ(screen->getWrongObjectCount(), 0);
    // Again: from where they are now.
    pressBomb();
    stepSeconds(1.4);
    // The fall is relative, so a second bomb adds another 1000 to the first.
    EXPECT_NEAR(object(10)->getPositionY(), start[10].y - 2000, 1e-3);
    EXPECT_EQ(screen->getWrongObjectCount(), 0);
}

TEST_F(PlayTools, ADroppedDecoysPlaceIsEmpty) {
    PlayScreen* screen = openLevel(5, 1);
    // The point must lie in object 9 and no other, or the tap below could hit a neighbour. A
    // negative x means there is no such point.
    const Vec2 spot = spotOnlyIn(9);
    ASSERT_GE(spot.x, 0);
    pressBomb();
    stepSeconds(1.4);
    tap(spot);
    // The bomb is free, so this one wrong comes from the tap on the place object 9 has left.
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
    EXPECT_EQ(screen->getWrongStreak(), 1);
}

struct ToggleCase {
    const char* key;
    // A getter instead of an item, because every reopened screen has its own item.
    engine::MenuItemImage* (PlayScreen::*item)() const;
    const char* onPicture;
    const char* offPicture;
};

TEST_F(PlayTools, SwitchesFlipTheStoredSettingAndThePictureAndPersist) {
    const ToggleCase cases[] = {
        {SettingsKey::LabelCheck, &PlayScreen::getAbcItem, "abc.png", "abc off.png"},
        {SettingsKey::SpellingCheck, &PlayScreen::getVoiceItem, "Voice on.png", "Voice off.png"},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.key);
        PlayScreen* screen = openLevel(6, 1);
        engine::MenuItemImage* item = (screen->*c.item)();
        // Clicks add up over both cases, so only the difference counts.
        const int before = clicks();
        tap(centreOf(item));
        // The first tap must give true, so the setting has to be false when the case starts.
        EXPECT_TRUE(engine::UserDefault::shared().getBoolForKey(c.key));
        EXPECT_EQ(clicks(), before + 1);
        auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        auto* selected = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(selected, nullptr);
        EXPECT_NE(normal, selected);  // one node cannot serve both states
        EXPECT_EQ(normal->getFileName(), c.onPicture);
        EXPECT_EQ(selected->getFileName(), c.onPicture);
        EXPECT_EQ(normal->getParent(), item);
        EXPECT_EQ(selected->getParent(), item);
        // The next screen opens with the stored value; the old one is freed at the swap.
        screen = openLevel(7, 2);
        stepFrames(1);
        item = (screen->*c.item)();
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(item->getNormalImage())->getFileName(),
                  c.onPicture);
        tap(centreOf(item));
        // The second tap goes to a new screen, so it flips the stored value and not a state kept
        // by the old button.
        EXPECT_FALSE(engine::UserDefault::shared().getBoolForKey(c.key));
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(item->getNormalImage())->getFileName(),
                  c.offPicture);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(item->getSelectedImage())->getFileName(),
                  c.offPicture);
        // Survives a restart of the app.
        engine::UserDefault::shared().setBoolForKey(c.key, true);
        simulateRestart();
        screen = openLevel(8, 3);
        item = (screen->*c.item)();
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(item->getNormalImage())->getFileName(),
                  c.onPicture);
        // Back to false, so the setting does not stay on after the case.
        engine::UserDefault::shared().setBoolForKey(c.key, false);
    }
}

TEST_F(PlayTools, SwitchingLabelsOffLeavesAShownBubbleUp) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    PlayScreen* screen = openLevel(9, 1);
    tap(spotOnlyIn(10));
    stepSeconds(0.5);
    tap(centreOf(screen->getAbcItem()));
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(screen->getNameBubble()->getScale(), 1.0f);
    // No time is stepped after this tap, so the bubble has to vanish at once and not shrink away.
    tap(emptySpot());
    EXPECT_EQ(screen->getNameBubble()->getScale(), 0.0f);
}

}  // namespace
