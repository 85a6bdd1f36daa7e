// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen without pointing: what the focus can reach, reading-mode names that are
// only read, the lock that pauses scanning, the tools, and the end of the scene's taps.
#include <gtest/gtest.h>

#include "engine/input/FocusList.h"
#include "engine/input/FocusManager.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::FocusManager;

// Walks the focus over an open play screen the way keys or a switch would, and checks where it can
// land and what a press does there. A typical test opens a level through the fixture, brings the
// focus to a node with focusOn, calls activate and reads the effect back from the screen, the log,
// the audio or the stored settings. The focus manager is a single shared object that outlives the
// screens, so the target list is read again after each change instead of being kept.
class PlayFocus : public qtest::PlayFixture {
  protected:
    FocusManager& focus() { return FocusManager::shared(); }
    bool isTarget(const engine::Node* node) { return focus().getTargets().indexOf(node) >= 0; }
    // Tab (moveNext) until the node has the focus.
    bool focusOn(const engine::Node* node) {
        // While the ring is hidden one move is made first, so a node that happened to be focused
        // before that is not accepted as it stands.
        if (!focus().isRingShown())
            focus().moveNext();
        // The limit makes a node that is no target end in false instead of an endless loop. 40
        // moves are more than twice the 15 targets counted in the first test.
        for (int i = 0; i < 40 && focus().getFocusedNode() != node; ++i) focus().moveNext();
        return focus().getFocusedNode() == node;
    }
};

TEST_F(PlayFocus, ObjectsAndToolsAreTargetsAndTheBackItemIsNotTheFirst) {
    PlayScreen* screen = openLevel(4, 1);
    // The last check is about where this very first move lands, so nothing may move the focus
    // before it.
    focus().moveNext();
    for (int k = 1; k <= PlayScreen::kSlotCount; ++k) EXPECT_TRUE(isTarget(object(k))) << k;
    for (engine::Node* tool : {static_cast<engine::Node*>(screen->getHintItem()),
                               static_cast<engine::Node*>(screen->getBombItem()),
                               static_cast<engine::Node*>(screen->getVoiceItem()),
                               static_cast<engine::Node*>(screen->getAbcItem()),
                               static_cast<engine::Node*>(screen->getBackItem())})
        EXPECT_TRUE(isTarget(tool));
    EXPECT_FALSE(isTarget(screen->getNameBubble())) << "the hidden bubble has no size";
    // Ten objects and five tools. The exact size also catches an extra target that the checks
    // above do not ask about.
    EXPECT_EQ(focus().getTargets().size(), 15);
    EXPECT_NE(focus().getFocusedNode(), screen->getBackItem());
}

TEST_F(PlayFocus, AFindByKeyIsAFindAndADecoyByKeyIsCounted) {
    PlayScreen* screen = openLevel(5, 2);
    // Slots 1 to 6 are the wanted objects and 7 to 10 the decoys, so 8 must cost a wrong count and
    // 2 must not.
    ASSERT_TRUE(focusOn(object(8)));
    EXPECT_TRUE(focus().activate());
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
    EXPECT_EQ(logCount("8"), 1);
    ASSERT_TRUE(focusOn(object(2)));
    EXPECT_TRUE(focus().activate());
    EXPECT_TRUE(screen->isAccepted(2));
    // Still the 1 from the decoy: the find added nothing.
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
    // Time for the found object to finish shrinking. Until then it still has a size.
    stepSeconds(1.2);
    EXPECT_FALSE(isTarget(object(2))) << "a found object has shrunk to nothing";
    EXPECT_NE(focus().getFocusedNode(), object(2)) << "the focus moved on to a neighbour";
    EXPECT_NE(focus().getFocusedNode(), nullptr);
}

TEST_F(PlayFocus, ReadingModeNamesAreReadOnlyAndSpeakOnlyWithTheVoiceOn) {
    PlayScreen* screen = openLevel(7, 3);
    // Slots count from 1 and the name list from 0, so getSlot(3) and getObjectNames()[2] are the
    // same object.
    engine::LabelTTF* name = screen->getSlot(3).barLabel.get();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(focusOn(name));
    EXPECT_FALSE(focus().activate()) << "a tap on the tool bar would be a wrong tap";
    EXPECT_EQ(screen->getWrongObjectCount(), 0);
    EXPECT_EQ(screen->getWrongStreak(), 0);
    EXPECT_EQ(screen->getFocusSpeech(name), "") << "the voice setting is off by default";

    // The setting changes while the screen is open, and the next call must already follow it.
    engine::UserDefault::shared().setBoolForKey(SettingsKey::SpellingCheck, true);
    const std::string speech = screen->getFocusSpeech(name);
    EXPECT_EQ(speech, "Say_" + screen->getObjectNames()[2] + ".mp3");
    const int before = audio().count("playEffect", speech);
    // The focus has to leave first: focusOn returns at once for a node that already has it, and
    // nothing would be said.
    focus().moveNext();
    ASSERT_TRUE(focusOn(name));
    // (Its object in the scene, passed on the way, says the same name.)
    EXPECT_GT(audio().count("playEffect", speech), before) << "said when it took the focus";
    // In the other ways of playing the tool bar holds pictures, not names to focus.
    screen = openLevel(7, 1);
    focus().moveNext();
    EXPECT_FALSE(isTarget(screen->getSlot(3).barPicture.get()));
}

TEST_F(PlayFocus, ScanningPausesWhileTheSceneIsLocked) {
    PlayScreen* screen = openLevel(3, 1);
    focus().setScanning(true);
    const engine::Vec2 empty = emptySpot();
    for (int i = 0; i < 5; ++i) tap(empty);
    ASSERT_NE(screen->getLockShade(), nullptr) << "five wrong taps lock the scene";
    const engine::Node* held = focus().getFocusedNode();
    // Still inside the 5 s lock. The 0.6 s below brings the total to 5.1 s, just past its end.
    stepSeconds(4.5);
    EXPECT_EQ(focus().getFocusedNode(), held);
    stepSeconds(0.6);  // the lock ends at 5 s
    ASSERT_EQ(screen->getLockShade(), nullptr);
    // With the 0.1 s left over from the step before, 2.4 s have passed since the lock ended. That
    // covers one held stop only while the scan interval is below 1.6 s.
    stepSeconds(2.3);  // the first stop after a pause is held 1.5 times the interval
    EXPECT_NE(focus().getFocusedNode(), held) << "scanning goes on after the lock";
}

TEST_F(PlayFocus, AfterTheLastFindNothingAnswersKeysUntilTheResults) {
    PlayScreen* screen = openLevel(2, 1);
    focus().moveNext();
    findAllWanted();
    EXPECT_TRUE(focus().getTargets().empty()) << "the ring hides after the last find";
    EXPECT_FALSE(isTarget(screen->getBackItem()));
    EXPECT_EQ(focus().back(), engine::FocusBack::Nothing);
    EXPECT_FALSE(focus().activate());
    // A scene change asked for by the keys would show only after a frame, so one is stepped before
    // looking.
    stepFrames(1);
    EXPECT_EQ(findFirst<PlayScreen>(), screen) << "an extra key press left the round";
}

TEST_F(PlayFocus, ToolsWorkByKey) {
    PlayScreen* screen = openLevel(9, 1);
    ASSERT_TRUE(focusOn(screen->getHintItem()));
    EXPECT_TRUE(focus().activate());
    EXPECT_EQ(screen->getWrongObjectCount(), 1) << "the hint costs a point";
    ASSERT_TRUE(focusOn(screen->getAbcItem()));
    // Read before the press and compared afterwards, so the test does not depend on the default.
    const bool labels = engine::UserDefault::shared().getBoolForKey(SettingsKey::LabelCheck);
    EXPECT_TRUE(focus().activate());
    EXPECT_NE(engine::UserDefault::shared().getBoolForKey(SettingsKey::LabelCheck), labels);
}

}  // namespace
