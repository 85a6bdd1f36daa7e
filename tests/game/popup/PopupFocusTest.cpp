// SPDX-License-Identifier: GPL-3.0-or-later
// The popup without pointing: the chooser's boxes and close button, the balloons of the
// results, and what the back key does in each role.
#include <gtest/gtest.h>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/input/FocusList.h"
#include "engine/input/FocusManager.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "game/popup/RingAlert.h"
#include "tests/game/popup/PopupFixture.h"

namespace {

using engine::FocusManager;

// Works the popup through the shared focus manager alone: moveNext() puts the focus on a target,
// activate() taps it and back() reports what the back key did. The effect is then read from the
// popup, the stored settings or the recorded sounds.
class PopupFocus : public qtest::PopupFixture {
  protected:
    FocusManager& focus() { return FocusManager::shared(); }
};

TEST_F(PopupFocus, ChooserOffersItsNineItemsStartsOnPicturesAndBackCloses) {
    createDatabase();
    showHost();
    RingAlert* chooser = openPopup(4);
    stepFrames(1);
    focus().moveNext();
    // Three picture boxes, two shadow boxes and three reading boxes make eight; the close button
    // is the ninth.
    EXPECT_EQ(focus().getTargets().size(), 9);
    EXPECT_EQ(focus().getFocusedNode(), static_cast<engine::Node*>(chooser->getPicturesBox(1)));
    EXPECT_EQ(focus().back(), engine::FocusBack::Tapped);
    stepFrames(1);
    EXPECT_EQ(popupOnHost(), nullptr) << "back is the close button";
}

TEST_F(PopupFocus, EachBoxByKeyStartsItsOwnWayEvenWhereBoxesOverlap) {
    struct Case {
        int group;  // 1 pictures, 2 shadows, 3 reading
        int box;
    };
    const Case cases[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}};
    createDatabase();
    for (const Case& c : cases) {
        // Each case gets its own host and chooser, so a box that was activated earlier cannot
        // influence the next one.
        showHost();
        RingAlert* chooser = openPopup(5);
        stepFrames(1);
        engine::Node* box = c.group == 1   ? chooser->getPicturesBox(c.box)
                            : c.group == 2 ? chooser->getShadowsBox(c.box)
                                           : chooser->getReadingBox(c.box);
        focus().moveNext();
        // The limit of 12 further moves is more than the nine targets, so a box that never gets
        // the focus ends the loop and fails the assertion below instead of hanging.
        for (int i = 0; i < 12 && focus().getFocusedNode() != box; ++i) focus().moveNext();
        ASSERT_EQ(focus().getFocusedNode(), box) << c.group << "/" << c.box;
        // Zero is no group's number. Without this, case 1/2 would pass on the 1 left behind by
        // case 1/1.
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 0);
        EXPECT_TRUE(focus().activate());
        EXPECT_EQ(engine::UserDefault::shared().getIntegerForKey(SettingsKey::LevelTypeOfimage),
                  c.group)
            << "box " << c.group << "/" << c.box;
        // The manager is shared and outlives the host, so its focus is dropped before the next
        // popup opens.
        focus().reset();
    }
}

TEST_F(PopupFocus, ResultsOfferTheRisenBalloonsAndPopTheFocusedOne) {
    createDatabase();
    showHost();
    RingAlert* results = openResults(0, 2, 1);
    focus().moveNext();
    EXPECT_TRUE(focus().getTargets().empty()) << "the balloons start below the window";
    EXPECT_EQ(focus().back(), engine::FocusBack::Nothing) << "the results have no back item";
    stepSeconds(1.5);
    ASSERT_FALSE(focus().getTargets().empty());
    engine::Node* balloon = focus().getFocusedNode();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon == results->getBalloon(1) || balloon == results->getBalloon(6) ||
                balloon == results->getBalloon(5))
        << "only the early balloons are up";
    // Counted before the pop and compared as a difference, so earlier sounds do not matter.
    const int pops = audio().count("playEffect", "Balloon Blast.mp3");
    EXPECT_TRUE(focus().activate());
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_EQ(audio().count("playEffect", "Balloon Blast.mp3"), pops + 1);
    EXPECT_EQ(probe()->getBegan(), 0) << "the popup still swallows";
    stepFrames(1);
    // This also holds when nothing has the focus any more.
    EXPECT_NE(focus().getFocusedNode(), balloon);
}

}  // namespace
