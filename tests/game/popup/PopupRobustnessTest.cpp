// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input for the popup: roles it does not know, missing pictures and fonts, and many visits
// that must not leave database connections open.
#include <climits>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/popup/GameChooser.h"
#include "tests/game/popup/PopupFixture.h"

namespace qtest {
namespace {

// Opens popups under bad conditions and judges them by what is still there, by the log and by the
// number of open database files. Pictures and fonts are taken away before the popup is opened,
// because it asks for them while it is being built.
class PopupRobustnessTest : public PopupFixture {
  protected:
    // Counts lines, not occurrences: a line that names the file twice still adds one, since the
    // comparison yields 0 or 1.
    int linesMentioning(const std::string& name) const {
        int n = 0;
        for (const std::string& line : logLines()) n += line.find(name) != std::string::npos;
        return n;
    }
};

TEST_F(PopupRobustnessTest, UnknownAlertIndexOpensNothing) {
    showHost();
    // The numbers next to the known roles (1 to 12 for the chooser, 15 for the results), then a
    // negative one and both ends of int.
    for (int index : {0, 13, 14, 16, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        // The check for exactly one line covers the whole log, so lines from the previous index
        // have to go first.
        clearLog();
        EXPECT_EQ(openPopup(index), nullptr);
        EXPECT_EQ(popupOnHost(), nullptr);
        EXPECT_EQ(logCount("RingAlert: no popup for AlertIndex " + std::to_string(index)), 1);
        EXPECT_EQ(logLines().size(), 1u) << "one line, nothing else";
        stepFrames(2);
        tap(500, 400);
        EXPECT_EQ(probe()->getBegan(), 1) << "touches still reach the screen";
        stepFrames(1);
        // The touch count is expected to be exactly 1 in each pass, so the next index starts on a
        // new host.
        showHost();
    }
}

TEST_F(PopupRobustnessTest, ChooserWorksWithoutSomePicturesAndItsFont) {
    createDatabase();
    const std::vector<std::string> hidden = {"BOX_READING_B-ipad.png", "BG_Black-ipad.png",
                                             "BG_Choose_A_Game-ipad.png", "SWEETASCANDY.TTF",
                                             "Star_2_3-ipad.png"};
    hideAssets(hidden);
    setStar(3, 2, 3);
    RingAlert* popup = openPopup(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getReadingBox(2), nullptr);
    EXPECT_EQ(popup->getLevelNameLabel(), nullptr);
    EXPECT_EQ(popup->getDimmer(), nullptr);
    // With all its pictures the chooser offers nine items, eight boxes and the close button;
    // without reading box 2 eight remain.
    EXPECT_EQ(popup->getBoxMenu()->getChildrenCount(), 8u) << "the missing box is skipped";
    EXPECT_EQ(popup->getChooser()->getWayHeading(1), nullptr);
    EXPECT_NE(popup->getChooser()->getChooseHeading(), nullptr) << "in the other font";
    for (const std::string& name : hidden) {
        // A picture is reported once; the font once per label that asked for it (the level's
        // name and the three ways' names).
        EXPECT_EQ(linesMentioning(name), name == "SWEETASCANDY.TTF" ? 4 : 1) << name;
    }
    stepSeconds(3.5);  // every animation step runs over the gaps
    EXPECT_EQ(popup->getAnimPhase(), 2);
    // Boxes can overlap, so the tap uses a point chosen for this box instead of assuming that its
    // centre is free. Reading is group 3, the value expected in the setting.
    tap(reachablePoint(popup->getReadingBox(3)));
    EXPECT_EQ(engine::UserDefault::shared().getIntegerForKey(SettingsKey::LevelTypeOfimage), 3);
    stepFrames(1);
}

TEST_F(PopupRobustnessTest, ResultsRunTheirEightSecondsWithoutPicturesOrFont) {
    createDatabase();
    const std::vector<std::string> hidden = {"Level_completed.png", "Balloon_3.png",
                                             "SWEETASCANDY.TTF", "BG_Black-ipad.png",
                                             "Result star.png"};
    hideAssets(hidden);
    RingAlert* popup = showResults(0, 5, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBalloon(3), nullptr);
    EXPECT_NE(popup->getBalloon(4), nullptr);
    EXPECT_EQ(popup->getGradeLabel(), nullptr);
    EXPECT_NE(popup->getPanelHolder(), nullptr) << "the panel keeps its carrier";
    // No wrong objects means A+, three stars, and storing them does not depend on the labels or
    // pictures that are missing.
    EXPECT_EQ(storedStar(5, 1), 3) << "the grade is stored all the same";
    for (const std::string& name : hidden) {
        // A picture is reported once; the font once per label that asked for it.
        const int most = name == "SWEETASCANDY.TTF" ? 3 : 1;
        EXPECT_GE(linesMentioning(name), 1) << name;
        EXPECT_LE(linesMentioning(name), most) << name;
    }
    stepSeconds(2);
    // Twenty taps along y 300, from x 60 to x 820 in steps of 40, while balloons are rising, so
    // that pops happen with pictures missing too.
    for (int i = 0; i < 20; ++i) tap(60 + 40.0f * float(i), 300);
    stepSeconds(6);
    // The cast gives null if another screen is still running, so this one check covers both the
    // closing and the change to level select.
    auto* select = dynamic_cast<LevelSelect*>(runningScene()->getChildren()[0]);
    EXPECT_NE(select, nullptr) << "closes on time";
}

TEST_F(PopupRobustnessTest, NoAssetsAtAllStillNoCrash) {
    createDatabase();
    // The search path leads to a folder the test never creates. The database is made before the
    // switch.
    engine::FileUtils::shared().setSearchPaths({writableDir() + "nothing-here"});
    // Both ends of the chooser's range and the results. The results come last because they close
    // by themselves, which the check after the loop relies on.
    for (int index : {1, 12, 15}) {
        SCOPED_TRACE(index);
        RingAlert* popup = openPopup(index);
        ASSERT_NE(popup, nullptr);
        stepSeconds(1);
        tap(512, 384);
        stepFrames(1);
    }
    stepSeconds(8);  // the last one, the results, closes by itself
    EXPECT_EQ(popupOnHost(), nullptr);
}

TEST_F(PopupRobustnessTest, HundredVisitsLeaveNoConnectionOpen) {
    createDatabase();
    showHost();
    const int before = openDatabaseFiles();
    EXPECT_EQ(before, 0);
    for (int visit = 0; visit < 100; ++visit) {
        // Even visits open the chooser, odd ones the results. Visit 13 gives 5 wrong objects,
        // level 2, way 2; visit 14 gives the chooser for level 3. The odd visits bring 1, 3, 5 or
        // 7 wrong objects, so all three grades occur.
        RingAlert* popup = visit % 2 ? showResults(visit % 8, 1 + visit % 12, 1 + visit % 3)
                                     : openPopup(1 + visit % 12);
        ASSERT_NE(popup, nullptr);
        // Checked while the popup is still up: a connection must be closed once its work is done,
        // not only when the popup goes.
        EXPECT_EQ(openDatabaseFiles(), 0) << "visit " << visit;
        // Taken away by hand, long before the results would close by themselves, so leaving early
        // must not leak either.
        host()->removeChildByTag(kPopupTag, true);
        stepFrames(1);
    }
    EXPECT_EQ(openDatabaseFiles(), 0);
    EXPECT_FALSE(logContains("failed"));
}

}  // namespace
}  // namespace qtest
