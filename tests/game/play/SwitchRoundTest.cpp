// SPDX-License-Identifier: GPL-3.0-or-later
// Whole rounds played by one switch on the fake clock: a simulated child presses 0.5 s after
// the ring lands on what it wants. The round's time and the scan steps it took are printed
// (figures, not asserted against the clock).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/input/FocusManager.h"
#include "engine/input/FocusProvider.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/play/LeaveRoundQuestion.h"
#include "game/play/LevelContent.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::FocusManager;
using Wanted = std::function<bool(const engine::Node*)>;

// Plays the game with nothing but the automatic scan and one switch. pressOn is the simulated
// child: it steps frames until the ring lands on something wanted, waits kReaction and presses.
// playRound chains such presses from the title to the results and back to the level select, adding
// its counts to a Tally that the tests compare. Scan settings live in the shared focus manager and
// are set after the game has started and before the first press.
constexpr double kReaction = 0.5;  // the child's press after the ring lands
constexpr double kGiveUp = 90;     // seconds of scanning before a target counts as missed

class SwitchRoundTest : public qtest::GameFixture {
  protected:
    // Passed by reference and added to by each pressOn, so use a new one for each round that is to
    // be measured.
    struct Tally {
        int presses = 0;
        unsigned long steps = 0;     // scan steps from a screen's start or a press to the target
        unsigned long maxSteps = 0;  // the most for one target
        int maxLap = 0;              // the longest lap met on the way
    };

    FocusManager& focus() { return FocusManager::shared(); }

    // Returns -1 for a node that is not a target now and for a target without a provider, so a
    // null or vanished node needs no check by the caller.
    int groupOf(const engine::Node* node) {
        const engine::FocusList& list = focus().getTargets();
        const int i = list.indexOf(node);
        if (i < 0 || !list.at(i).provider)
            return -1;
        return list.at(i).provider->getFocusGroup(node);
    }
    // Tells whether the group under the ring is worth entering: some wanted target must have the
    // same group number as the focused node.
    bool groupHoldsWanted(const Wanted& wanted) {
        const int group = groupOf(focus().getFocusedNode());
        for (const engine::FocusTarget& t : focus().getTargets().getTargets()) {
            if (wanted(t.node.get()) && groupOf(t.node.get()) == group)
                return true;
        }
        return false;
    }

    // Waits for the ring on a wanted target (or, between groups, around a group holding one),
    // then presses kReaction later; until a press reached a wanted target. false: missed.
    bool pressOn(const Wanted& wanted, Tally& tally) {
        // The scan counter runs on, so only the difference counts. It is taken once, so the steps
        // made between groups and those inside the chosen group both go to the same target.
        const unsigned long start = focus().getScanStepCount();
        // 90 s at 60 frames a second, 5400 frames. Only waiting frames use this up; the reaction
        // time before a press does not.
        const int frames = int(kGiveUp * 60);
        for (int i = 0; i < frames; ++i) {
            stepFrames(1);
            tally.maxLap = std::max(tally.maxLap, focus().getScanLapLength());
            const bool betweenGroups = focus().isBetweenGroups();
            const engine::Node* node = focus().getFocusedNode();
            // Between groups the ring is around a whole group, so the focused node itself need not
            // be the wanted one.
            if (!node || !(betweenGroups ? groupHoldsWanted(wanted) : wanted(node)))
                continue;
            // The ring has to rest longer than kReaction, or the press would go to the next
            // target.
            stepSeconds(kReaction);
            EXPECT_EQ(focus().getFocusedNode(), node) << "the ring left before the child pressed";
            EXPECT_TRUE(focus().pressSwitch());
            ++tally.presses;
            if (betweenGroups)
                continue;  // inside the group now: on to the target itself
            const unsigned long steps = focus().getScanStepCount() - start;
            tally.steps += steps;
            // Kept per target, so one long wait is not hidden in the total.
            tally.maxSteps = std::max(tally.maxSteps, steps);
            return true;
        }
        return false;
    }

    // Title -> level 1 -> pictures -> six finds -> results -> level select.
    double playRound(Tally& tally) {
        // Fake-clock time, so the printed figures do not depend on how fast the machine runs the
        // test.
        const double started = double(nowMicroseconds()) / 1e6;
        auto* title = findFirst<MainMenu>();
        EXPECT_NE(title, nullptr);
        // The picture is only part of the button. The focus lands on its parent, the menu item, so
        // that is the node to wait for.
        const engine::Node* play = findByPicture("Play.png").front()->getParent();
        EXPECT_TRUE(pressOn([play](const engine::Node* n) { return n == play; }, tally));
        stepFrames(1);
        LevelSelect* select = findFirst<LevelSelect>();
        EXPECT_NE(select, nullptr);
        // EXPECT does not end the function, and ASSERT cannot be used in one that returns a value,
        // so a missing screen needs its own way out. The same holds for the two checks below.
        if (!select)
            return 0;
        const engine::Node* level = select->getLevelButton(1);
        EXPECT_TRUE(pressOn([level](const engine::Node* n) { return n == level; }, tally));
        RingAlert* chooser = findFirst<RingAlert>();
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return 0;
        const engine::Node* pictures = chooser->getPicturesBox(1);
        EXPECT_TRUE(pressOn([pictures](const engine::Node* n) { return n == pictures; }, tally));
        stepFrames(1);
        PlayScreen* screen = findFirst<PlayScreen>();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return 0;
        const double playStarted = double(nowMicroseconds()) / 1e6;
        for (int find = 0; find < PlayScreen::kWantedCount; ++find) {
            // Asks the screen afresh on each call, so a found object stops being wanted at once.
            // The six finds come in the order in which the ring meets them, not in slot order.
            const Wanted wanted = [screen](const engine::Node* n) {
                for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
                    if (!screen->isAccepted(k) && screen->getSlot(k).object.get() == n)
                        return true;
                }
                return false;
            };
            EXPECT_TRUE(pressOn(wanted, tally)) << "find " << find + 1 << " missed";
        }
        const double playSeconds = double(nowMicroseconds()) / 1e6 - playStarted;
        stepSeconds(6);  // the last one shrinks, the check sees it, 3.9 s of celebration
        EXPECT_NE(findFirst<RingAlert>(), nullptr) << "no results";
        // No press here: the results must lead back by themselves, which also keeps the press
        // count at one per target.
        stepSeconds(8.5);
        EXPECT_NE(findFirst<LevelSelect>(), nullptr) << "the results did not lead back";
        std::printf(
            "  switch round: %.1f s from the title, %.1f s of play, %d presses, "
            "%lu scan steps to the targets (at most %lu for one)\n",
            double(nowMicroseconds()) / 1e6 - started, playSeconds, tally.presses, tally.steps,
            tally.maxSteps);
        return playSeconds;
    }

    // Reads level 1 in the first way of playing, the round playRound plays. Opening the database
    // also writes stars that are still pending, so this tells that the star is kept and not which
    // step stored it.
    int storedStars() {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        const int stars = db.readStar(1, 1);
        db.close();
        return stars;
    }
};

TEST_F(SwitchRoundTest, AWholeRoundByOneSwitchStoresTheStarsAndMissesNoLap) {
    ASSERT_TRUE(startGame());
    // Three times the reaction time, so the ring is still in place when the child presses.
    focus().setScanInterval(1.5f);
    focus().setScanning(true);
    Tally tally;
    playRound(tally);
    EXPECT_EQ(storedStars(), 3) << "no wrong press: three stars";
    // Each target came round within one lap of its screen.
    EXPECT_LE(tally.maxSteps, (unsigned long)tally.maxLap + 1);
    // Three presses in the menus, for play, level and pictures, and six finds: nine.
    EXPECT_EQ(tally.presses, 3 + PlayScreen::kWantedCount) << "one press per target";
}

TEST_F(SwitchRoundTest, GroupScanningReachesTheTargetsInFewerSteps) {
    ASSERT_TRUE(startGame());
    focus().setScanning(true);
    Tally single;
    playRound(single);
    // A round that broke off early has too few steps, and comparing with it would mean nothing.
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(restartGame());
    focus().setScanGroups(true);
    focus().setScanning(true);
    Tally groups;
    playRound(groups);
    std::printf(
        "  presses-to-targets: single %d presses / %lu steps, groups %d presses / %lu "
        "steps\n",
        single.presses, single.steps, groups.presses, groups.steps);
    // Only the steps are compared. Groups can cost more presses, as a target may need one for its
    // group and one for itself.
    EXPECT_LT(groups.steps, single.steps);
    EXPECT_EQ(storedStars(), 3);
}

TEST_F(SwitchRoundTest, AnExtraPressAfterTheLastFindChangesNothing) {
    ASSERT_TRUE(startGame());
    focus().setScanning(true);
    focus().setAcceptDelay(0);  // every press counts: the worst case
    Tally tally;
    const engine::Node* play = findByPicture("Play.png").front()->getParent();
    ASSERT_TRUE(pressOn([play](const engine::Node* n) { return n == play; }, tally));
    stepFrames(1);
    const engine::Node* level = findFirst<LevelSelect>()->getLevelButton(1);
    ASSERT_TRUE(pressOn([level](const engine::Node* n) { return n == level; }, tally));
    const engine::Node* pictures = findFirst<RingAlert>()->getPicturesBox(1);
    ASSERT_TRUE(pressOn([pictures](const engine::Node* n) { return n == pictures; }, tally));
    stepFrames(1);
    PlayScreen* screen = findFirst<PlayScreen>();
    ASSERT_NE(screen, nullptr);
    for (int find = 0; find < PlayScreen::kWantedCount; ++find) {
        // Written out here because playRound would go on past the last find, and this test has to
        // start pressing right after it.
        ASSERT_TRUE(pressOn(
            [screen](const engine::Node* n) {
                for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
                    if (!screen->isAccepted(k) && screen->getSlot(k).object.get() == n)
                        return true;
                }
                return false;
            },
            tally));
    }
    // Taken after the last find, so the loop below proves that the extra presses add nothing.
    const int wrong = screen->getWrongObjectCount();
    // Presses all through the celebration: none is taken, the ring stays hidden.
    for (int i = 0; i < 18; ++i) {
        // 18 rounds of 0.2 s are 3.6 s, less than the 3.9 s celebration, so the play screen must
        // still be there each time. The 2.5 s after the loop then reach the results.
        EXPECT_FALSE(focus().pressSwitch());
        EXPECT_EQ(focus().back(), engine::FocusBack::Nothing);
        stepSeconds(0.2);
        // Stops the test at once, as the screen pointer is used again below and would be stale
        // after a scene change.
        ASSERT_EQ(findFirst<PlayScreen>(), screen) << "an extra press left the round";
        engine::Rect box;
        EXPECT_FALSE(focus().getFocusBox(box)) << "the ring shows after the last find";
    }
    EXPECT_EQ(screen->getWrongObjectCount(), wrong);
    EXPECT_EQ(screen->getChildByTag(PlayScreen::kQuestionTag), nullptr);
    stepSeconds(2.5);
    EXPECT_NE(findFirst<RingAlert>(), nullptr) << "the results did not come";
    EXPECT_EQ(storedStars(), 3);
}

TEST_F(SwitchRoundTest, BackBySwitchAsksFirstAndNoIsWhereTheRingStarts) {
    ASSERT_TRUE(startGame());
    SceneManager::goLevel(4);
    stepFrames(2);
    PlayScreen* screen = findFirst<PlayScreen>();
    ASSERT_NE(screen, nullptr);
    focus().setScanning(true);
    Tally tally;
    const engine::Node* back = screen->getBackItem();
    ASSERT_TRUE(pressOn([back](const engine::Node* n) { return n == back; }, tally));
    // The cast gives null both when no child has the tag and when it is of another type, so one
    // check covers both.
    auto* question =
        dynamic_cast<LeaveRoundQuestion*>(screen->getChildByTag(PlayScreen::kQuestionTag));
    ASSERT_NE(question, nullptr) << "back by the switch left without asking";
    // The ring's new place is read only after a frame.
    stepFrames(1);
    EXPECT_EQ(focus().getFocusedNode(), question->getNo());
    EXPECT_EQ(focus().getTargets().size(), 2) << "only yes and no while it asks";
    // Waits as a child would, so that the press is not taken for one made too soon after the ring
    // moved.
    stepSeconds(kReaction);
    EXPECT_TRUE(focus().pressSwitch());
    stepFrames(1);
    EXPECT_EQ(screen->getChildByTag(PlayScreen::kQuestionTag), nullptr);
    EXPECT_EQ(findFirst<PlayScreen>(), screen) << "no left the round";

    // Escape asks as well; yes leaves.
    EXPECT_EQ(focus().back(), engine::FocusBack::Tapped);
    // Looked up again: the first question was removed when no was pressed, and its pointer must
    // not be used.
    question = dynamic_cast<LeaveRoundQuestion*>(screen->getChildByTag(PlayScreen::kQuestionTag));
    ASSERT_NE(question, nullptr);
    stepFrames(1);
    const engine::Node* yes = question->getYes();
    ASSERT_TRUE(pressOn([yes](const engine::Node* n) { return n == yes; }, tally));
    stepFrames(1);
    EXPECT_NE(findFirst<LevelSelect>(), nullptr) << "yes did not leave the round";
}

TEST_F(SwitchRoundTest, EachObjectSaysItsNameAsTheRingLands) {
    ASSERT_TRUE(startGame());
    engine::UserDefault::shared().setBoolForKey(SettingsKey::SpellingCheck, true);
    SceneManager::goLevel(2);
    stepFrames(2);
    PlayScreen* screen = findFirst<PlayScreen>();
    ASSERT_NE(screen, nullptr);
    focus().setScanning(true);
    int landed = 0;
    // Starts with the present node, so a ring that is already standing somewhere is not counted as
    // a landing.
    const engine::Node* last = focus().getFocusedNode();
    // At most 40 s of frames. If the ring stops moving, the loop ends and the count below fails.
    for (int i = 0; i < 60 * 40 && landed < 6; ++i) {
        stepFrames(1);
        const engine::Node* node = focus().getFocusedNode();
        if (node == last)
            continue;
        last = node;
        // The ring also passes the tools. They match no slot and so are not counted.
        for (int k = 1; k <= PlayScreen::kSlotCount; ++k) {
            if (screen->getSlot(k).object.get() != node)
                continue;
            const std::string said =
                LevelContent::spokenName(screen->getObjectNames()[size_t(k - 1)]);
            // Exactly one, because six landings among ten objects end before the ring comes back
            // to the first.
            EXPECT_EQ(audio().count("playEffect", said), 1) << said << " at the landing";
            ++landed;
        }
    }
    EXPECT_EQ(landed, 6);

    // Voice off while scanning: a tick instead.
    focus().setScanVoice(false);
    const int ticks = audio().count("playEffect", "Scan tick.mp3");
    // Long enough for one scan step but not for two, hence exactly one more tick.
    stepSeconds(1.6);
    EXPECT_EQ(audio().count("playEffect", "Scan tick.mp3"), ticks + 1);
    focus().setScanTicks(false);
    stepSeconds(1.6);
    EXPECT_EQ(audio().count("playEffect", "Scan tick.mp3"), ticks + 1) << "ticks switched off";
}

}  // namespace
