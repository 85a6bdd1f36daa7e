// SPDX-License-Identifier: GPL-3.0-or-later
// Level select without pointing: the rows' buttons only once they take taps, a focused
// button's row scrolled so the whole button shows, and the back key.
#include <gtest/gtest.h>

#include "engine/input/FocusList.h"
#include "engine/input/FocusManager.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/Globals.h"
#include "game/app/SceneManager.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SlidingLayer.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::FocusDirection;
using engine::FocusManager;

// Drives level select through the shared focus manager instead of touches. The tests step time by
// hand because the buttons become targets once the rows have slid in.
class LevelSelectFocus : public qtest::EngineFixture {
  protected:
    void TearDown() override {
        // These globals outlive a test. An open chooser or an unfinished scroll could otherwise
        // leave touches off or a level chosen for the next one.
        TAG_IS_TOUCH_ENABLED = 1;
        AlertIndex = 0;
        EngineFixture::TearDown();
    }
    // The database is seeded and closed before the screen is entered, so its badges have rows to
    // read. Returns null if level select is not showing after one frame.
    LevelSelect* show() {
        ProgressDatabase db;
        EXPECT_EQ(db.open(ProgressDatabase::OpenFailure::Logged), 0);
        db.createAndSeed();
        db.close();
        SceneManager::goLevelSelect();
        stepFrames(1);
        return findFirst<LevelSelect>();
    }
    // Checks the left and right edges alone, since the rows move sideways. A button that just
    // touches the window's edge counts as shown.
    bool whollyShown(const engine::Node* node) const {
        const engine::Rect r = engine::FocusList::worldBounds(node);
        return r.getMinX() >= 0 && r.getMaxX() <= windowSize().width;
    }
    FocusManager& focus() { return FocusManager::shared(); }
};

TEST_F(LevelSelectFocus, DuringTheEntranceNothingThenLevelOne) {
    LevelSelect* screen = show();
    focus().moveNext();
    EXPECT_EQ(focus().getTargets().size(), 0) << "no target while the rows slide in";
    EXPECT_FALSE(focus().activate()) << "a press while they slide tapped something";
    stepSeconds(1.6);
    // The twelve level buttons and two more on the screen.
    EXPECT_EQ(focus().getTargets().size(), 14);
    EXPECT_EQ(focus().getFocusedNode(), static_cast<engine::Node*>(screen->getLevelButton(1)))
        << "the start takes the focus once it can be tapped";
}

TEST_F(LevelSelectFocus, TheBackKeyWorksWhileTheRowsFlyIn) {
    show();
    focus().moveNext();
    // The back key has to work although the list of targets is still empty at this point.
    EXPECT_EQ(focus().back(), engine::FocusBack::Tapped);
    stepFrames(1);
    EXPECT_EQ(findFirst<LevelSelect>(), nullptr) << "back did not leave during the entrance";
}

TEST_F(LevelSelectFocus, FocusScrollsTheRowUntilTheButtonShowsAndTheRowStaysThere) {
    for (int row : {1, 2}) {
        LevelSelect* screen = show();
        stepSeconds(3);
        // Row 1 holds levels 1 to 6 and row 2 levels 7 to 12, so Down from level 1 is expected to
        // land on level 7.
        const int first = row == 1 ? 1 : 7;
        focus().moveNext();
        if (row == 2)
            focus().move(FocusDirection::Down);
        ASSERT_EQ(focus().getFocusedNode(),
                  static_cast<engine::Node*>(screen->getLevelButton(first)));
        // 3 - row names the other row: 2 for 1, and 1 for 2. Its place is kept to show that the
        // keys move just the focused row.
        const float otherRowX = screen->getRow(3 - row)->getPositionX();
        for (int level = first + 1; level < first + 6; ++level) {
            focus().move(FocusDirection::Right);
            ASSERT_EQ(focus().getFocusedNode(),
                      static_cast<engine::Node*>(screen->getLevelButton(level)))
                << level;
            EXPECT_TRUE(whollyShown(screen->getLevelButton(level))) << level;
        }
        // Time for a row to ease back to another resting place, if it were going to; the last
        // button must still be in view afterwards.
        stepSeconds(2);
        EXPECT_TRUE(whollyShown(screen->getLevelButton(first + 5))) << "the row eased away";
        EXPECT_NEAR(screen->getRow(3 - row)->getPositionX(), otherRowX, 0.5) << "only its row";
        // Five presses bring the focus from the sixth button back to the first.
        for (int level = first + 4; level >= first; --level) focus().move(FocusDirection::Left);
        EXPECT_TRUE(whollyShown(screen->getLevelButton(first)));
        EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);
        // A finger still drags the row the keys scrolled.
        stepSeconds(1);
        const float before = screen->getRow(row)->getPositionX();
        const float y = centreOf(screen->getLevelButton(first)).y;
        // The finger travels 200 to the left; asking for more than 150 leaves some slack in how
        // closely the row follows.
        drag(engine::Vec2(700, y), engine::Vec2(500, y), 10);
        EXPECT_LT(screen->getRow(row)->getPositionX(), before - 150) << "the row did not follow";
        // Drops the focus so that the next pass again begins with moveNext() on level 1.
        focus().reset();
    }
}

TEST_F(LevelSelectFocus, ALevelByKeyOpensItsChooserAndClosingGivesTheButtonsBack) {
    LevelSelect* screen = show();
    stepSeconds(3);
    focus().moveNext();
    // From level 1, Down leads to level 7 and Right to level 8.
    focus().move(FocusDirection::Down);
    focus().move(FocusDirection::Right);
    ASSERT_EQ(focus().getFocusedNode(), static_cast<engine::Node*>(screen->getLevelButton(8)));
    EXPECT_TRUE(focus().activate());
    // Null if there is no popup and also if the child is of another type, so the assertion below
    // covers both.
    auto* chooser = dynamic_cast<RingAlert*>(screen->getChildByTag(LevelSelect::kPopupTag));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(AlertIndex, 8);
    stepFrames(1);
    EXPECT_EQ(focus().getFocusedNode(), static_cast<engine::Node*>(chooser->getPicturesBox(1)));
    // Back goes one layer at a time: here it closes the chooser, next it leaves level select for
    // the title, and on the title it asks to leave the app.
    EXPECT_EQ(focus().back(), engine::FocusBack::Tapped);
    stepFrames(1);
    EXPECT_EQ(screen->getChildByTag(LevelSelect::kPopupTag), nullptr);
    EXPECT_EQ(focus().getTargets().size(), 14) << "the buttons take taps again";
    EXPECT_EQ(focus().getFocusedNode(), static_cast<engine::Node*>(screen->getLevelButton(8)))
        << "the focus is back on the level that opened the chooser";
    EXPECT_EQ(focus().back(), engine::FocusBack::Tapped);
    stepFrames(1);
    EXPECT_NE(findFirst<MainMenu>(), nullptr) << "back on level select leads to the title";
    EXPECT_EQ(focus().back(), engine::FocusBack::LeaveApp);
}

}  // namespace
