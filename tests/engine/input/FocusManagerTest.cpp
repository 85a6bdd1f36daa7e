// SPDX-License-Identifier: GPL-3.0-or-later
// The focus as the keys, a controller and a switch use it: what activating sends, the back
// key, the ring's life, scanning, and where the focus goes when its target goes.
#include "engine/input/FocusManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/input/FocusRing.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/engine/input/FocusScreen.h"
#include "tests/support/EngineFixture.h"

using engine::FocusAction;
using engine::FocusBack;
using engine::FocusManager;
using engine::Rect;
using qtest::FocusScreen;
using qtest::Journal;
using qtest::RecordingLayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Fixture for tests that drive the shared FocusManager as key, controller and switch handling
// would. A test builds a FocusScreen, runs it in a scene, calls the manager and then reads the
// focused name and the journal. Frames are stepped where the result depends on time, drawing or a
// change in the scene, such as a pulse, a scan step or a target that vanishes. Sixty frames make
// one second.
class FocusManagerTest : public qtest::EngineFixture {
  protected:
    FocusManager& focus() { return FocusManager::shared(); }
    engine::TouchDispatcher& dispatcher() {
        return *engine::Director::getInstance()->getTouchDispatcher();
    }
    // Runs a scene holding `s` (and anything added to the scene later).
    engine::Scene* run(FocusScreen* s) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(s);
        engine::Director::getInstance()->runWithScene(scene);
        // One frame passes before the test's first key, so the manager meets a scene that is
        // already running.
        stepFrames(1);
        return scene;
    }
    // Meant for when something holds the focus; tests that expect no focus compare
    // getFocusedNode() with nullptr instead.
    std::string focused(const FocusScreen* s) const {
        return s->nameOf(FocusManager::shared().getFocusedNode());
    }
    // Screens and recording layers write to this same journal, so it keeps the order in which
    // presses and touches reached them.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

// Activation is a tap ----------------------------------------------------------

struct TapCase {
    const char* name;
    // Builds the delegates around the screen and returns the target.
    std::function<engine::Node*(FocusScreen*, std::shared_ptr<Journal>)> build;
    // The journal of one tap, the same for the finger and for the key.
    std::vector<std::string> expected;
};

class ActivationTest : public FocusManagerTest, public ::testing::WithParamInterface<TapCase> {};

// The target is tapped twice, by a finger and then by activate(), and the two journals must be
// equal. The written list is compared as well, since two journals that are both empty or both
// wrong would also be equal.
TEST_P(ActivationTest, SendsWhatAFingerAtTheTargetSends) {
    FocusScreen* s = FocusScreen::create(journal);
    // The delegates are registered before the scene runs, and the target they return is used for
    // both taps.
    engine::Node* target = GetParam().build(s, journal);
    run(s);
    // Makes the target the place where the ring first appears, so a single key is enough to reach
    // it.
    s->start = target;

    // A finger with the same id, at the target's centre.
    const engine::Vec2 centre = centreOf(target);
    tap(centre.x, centre.y, FocusManager::kTouchId);
    // A copy, because the shared journal is cleared before the second tap.
    const Journal byFinger = *journal;
    journal->clear();

    focus().moveNext();  // shows the ring on the start
    // Without this check activate() could tap some other target, and the comparison below would
    // mislead.
    ASSERT_EQ(focus().getFocusedNode(), target);
    EXPECT_TRUE(focus().activate());
    EXPECT_EQ(*journal, byFinger);
    EXPECT_EQ(*journal, GetParam().expected);
    // A pointer's touch hides the ring, and activation sends a touch through the same delegates.
    // The manager must not take its own touch for a player's click.
    EXPECT_TRUE(focus().isRingShown()) << "the activation's own touch hid the ring";
}

// Whether the recording layer claims the touches it is offered.
enum class Claims { Touches, Nothing };

// Makes a layer that writes the touches it is offered into the journal under `name`. The layer is
// left as created for Claims::Touches; for Claims::Nothing its predicate is replaced by one that
// refuses every touch.
RecordingLayer* recorder(const char* name, std::shared_ptr<Journal> journal, Claims claims) {
    RecordingLayer* layer = RecordingLayer::create(name, std::move(journal));
    if (claims == Claims::Nothing)
        layer->claims = [](engine::Touch*) { return false; };
    return layer;
}

// Each case sets up who hears the tap, and lines missing from its journal matter as much as those
// present. A swallowed touch leaves no line from the layers behind the one that took it.
INSTANTIATE_TEST_SUITE_P(
    Delegates, ActivationTest,
    ::testing::Values(
        // The menu takes the tap ahead of the screen and swallows it.
        TapCase{"MenuItemOverASwallowingLayer",
                [](FocusScreen* s, std::shared_ptr<Journal> j) {
                    auto& d = *engine::Director::getInstance()->getTouchDispatcher();
                    // Both recorders would write a line if the touch came to them. The journal
                    // holds the item's press alone, so the menu has to come before priority 1 and
                    // keep the touch from the standard delegate too.
                    d.addTargetedDelegate(recorder("L", j, Claims::Touches), 1,
                                          engine::TouchSwallowing::Swallow);
                    d.addStandardDelegate(recorder("S", j, Claims::Touches), 0);
                    return s->addItem("item", Rect(100, 100, 120, 80));
                },
                {"pressed item"}},
        // A menu that does not swallow (a sliding row's panel): the row below sees it all.
        TapCase{"NonSwallowingMenuAboveARow",
                [](FocusScreen* s, std::shared_ptr<Journal> j) {
                    // Puts the menu on the same priority as the row below. The menu is served
                    // first there: "pressed item" comes before "row ended", as the press is
                    // written when the touch ends.
                    s->menu->setTouchPriority(0);
                    s->menu->setSwallowsTouches(false);
                    auto& d = *engine::Director::getInstance()->getTouchDispatcher();
                    d.addTargetedDelegate(recorder("row", j, Claims::Touches), 0,
                                          engine::TouchSwallowing::PassOn);
                    return s->addItem("item", Rect(300, 300, 120, 80));
                },
                {"row began -1000", "pressed item", "row ended -1000"}},
        // A plain node (an object in a scene): the scene's swallowing layer claims the tap.
        TapCase{"NodeOnAClaimingScene",
                [](FocusScreen* s, std::shared_ptr<Journal> j) {
                    auto& d = *engine::Director::getInstance()->getTouchDispatcher();
                    // This layer claims and swallows the touch, so "S" hears nothing although it
                    // is registered.
                    d.addTargetedDelegate(recorder("scene", j, Claims::Touches), 1,
                                          engine::TouchSwallowing::Swallow);
                    d.addStandardDelegate(recorder("S", j, Claims::Touches), 0);
                    return s->addNode("object", Rect(500, 200, 90, 90));
                },
                {"scene began -1000", "scene ended -1000"}},
        // Nobody claims it: only the multi-touch delegates see it through.
        TapCase{"NodeNobodyClaims",
                [](FocusScreen* s, std::shared_ptr<Journal> j) {
                    auto& d = *engine::Director::getInstance()->getTouchDispatcher();
                    // Being asked is enough for a "began" line. As the layer refuses the touch, it
                    // gets no "ended", while "S" sees both halves of the tap.
                    d.addTargetedDelegate(recorder("L", j, Claims::Nothing), 1,
                                          engine::TouchSwallowing::Swallow);
                    d.addStandardDelegate(recorder("S", j, Claims::Touches), 0);
                    return s->addNode("object", Rect(500, 200, 90, 90));
                },
                {"L began -1000", "S touchesBegan -1000", "S touchesEnded -1000"}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return info.param.name; });

TEST_F(FocusManagerTest, FocusOnlyTargetsHoldTheFocusButTapNothing) {
    FocusScreen* s = FocusScreen::create(journal);
    engine::Node* name = s->addNode("name", Rect(100, 100, 200, 50), FocusAction::FocusOnly);
    // This layer would claim a touch if one were sent. The empty journal therefore means that
    // nothing was sent, not that nobody listened.
    dispatcher().addTargetedDelegate(recorder("scene", journal, Claims::Touches), 1,
                                     engine::TouchSwallowing::Swallow);
    run(s);
    focus().moveNext();
    ASSERT_EQ(focus().getFocusedNode(), name);
    EXPECT_FALSE(focus().activate());
    EXPECT_THAT(*journal, IsEmpty());
}

// The ring ---------------------------------------------------------------------

TEST_F(FocusManagerTest, NothingHappensUntilAKeyAndTheFirstKeyOnlyShowsTheRing) {
    FocusScreen* s = FocusScreen::create(journal);
    s->addItem("A", Rect(100, 500, 100, 100));
    s->addItem("B", Rect(400, 500, 100, 100));
    run(s);
    // Idle frames alone must not create the overlay or choose a focus.
    stepFrames(5);
    EXPECT_EQ(engine::Director::getInstance()->getOverlay(), nullptr);
    EXPECT_EQ(focus().getFocusedNode(), nullptr);

    // The return value is false because no tap went out, although the call did change what is
    // shown.
    EXPECT_FALSE(focus().activate());  // shows the ring, presses nothing
    EXPECT_TRUE(focus().isRingShown());
    EXPECT_EQ(focused(s), "A");
    EXPECT_THAT(*journal, IsEmpty());
    focus().moveNext();
    EXPECT_EQ(focused(s), "B");
    focus().moveNext();
    EXPECT_EQ(focused(s), "A") << "Tab wraps round";
    focus().movePrevious();
    EXPECT_EQ(focused(s), "B");

    focus().noticePointerInput();  // a real click: the ring hides, the place is kept
    EXPECT_FALSE(focus().isRingShown());
    // With the ring shown, Left would go from B to A. The first key after a click brings the ring
    // back and does not move it.
    focus().move(engine::FocusDirection::Left);  // shows it again, where it was
    EXPECT_EQ(focused(s), "B");
    EXPECT_THAT(*journal, IsEmpty());
}

TEST_F(FocusManagerTest, RingIsDrawnAboveEverythingPulsesThenStandsStill) {
    FocusScreen* s = FocusScreen::create(journal);
    s->addItem("A", Rect(300, 300, 200, 100));
    engine::Scene* scene = run(s);
    // A white sheet above the screen, as a popup's picture would be.
    scene->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)), 1000);
    // Pixels are read back below, so the frames have to be drawn and not just stepped.
    setDrawing(true);
    stepFrames(1);
    uint8_t px[4];
    ASSERT_TRUE(pixelAt(300 - 6, 400, px));
    EXPECT_EQ(px[0], 255);  // no ring before a key

    focus().moveNext();
    engine::FocusRing* ring = focus().getRing();
    ASSERT_NE(ring, nullptr);
    stepFrames(90);  // past the pulse
    ASSERT_TRUE(ring->isShown());
    const Rect outer = ring->getOuterRect();
    const float gap = engine::FocusRing::kGap, band = engine::FocusRing::kBand;
    // The ring is a gap and three bands wide on each side of the 200 by 100 target, so both
    // dimensions grow by twice that sum.
    EXPECT_EQ(outer, Rect(300 - gap - 3 * band, 300 - gap - 3 * band, 200 + 2 * (gap + 3 * band),
                          100 + 2 * (gap + 3 * band)));
    // Across the left edge of the ring, outside in: dark, bright, dark, gap (white), target.
    const int y = 350;
    const int x0 = int(outer.getMinX());
    // Each sample lies one pixel inside its stripe, which needs kBand to be at least two pixels. A
    // sum below 60 over the three channels is close to black.
    ASSERT_TRUE(pixelAt(x0 + 1, y, px));
    EXPECT_LT(px[0] + px[1] + px[2], 60);
    ASSERT_TRUE(pixelAt(x0 + int(band) + 1, y, px));
    // High red and green with little blue is yellow.
    EXPECT_GT(px[0], 200);
    EXPECT_GT(px[1], 180);
    EXPECT_LT(px[2], 60);
    ASSERT_TRUE(pixelAt(x0 + 2 * int(band) + 1, y, px));
    EXPECT_LT(px[0] + px[1] + px[2], 60);
    ASSERT_TRUE(pixelAt(x0 + 3 * int(band) + 1, y, px));
    // Blue tells the white gap from the yellow band, where it is below 60.
    EXPECT_EQ(px[2], 255);

    // It stands still after the pulse: no change to draw.
    const unsigned long still = ring->getChangeCount();
    // Two seconds without a single change to the ring.
    stepFrames(120);
    EXPECT_EQ(ring->getChangeCount(), still);

    // A move pulses again for about a second, then it is still once more.
    s->addItem("B", Rect(600, 300, 100, 100));
    focus().moveNext();
    // Half a second, still inside the pulse. With the next 45 frames it makes 1.25 seconds, after
    // which the count must stand still again.
    stepFrames(30);
    EXPECT_GT(ring->getChangeCount(), still + 10);
    stepFrames(45);
    const unsigned long afterMove = ring->getChangeCount();
    stepFrames(60);
    EXPECT_EQ(ring->getChangeCount(), afterMove);

    focus().noticePointerInput();
    stepFrames(1);
    EXPECT_FALSE(ring->isShown());
    // Hiding is exactly one change, so a hidden ring does not go on asking to be drawn.
    EXPECT_EQ(ring->getChangeCount(), afterMove + 1);
    ASSERT_TRUE(pixelAt(x0 + 1, y, px));
    EXPECT_EQ(px[0], 255);
}

// The Director reports how long the host may sleep. Infinity means nothing is waiting, 0 means a
// frame is wanted at once, and a value between them is the time until the next scan step needs
// attention.
TEST_F(FocusManagerTest, AStillRingLetsTheHostSleepAPulsingOrScanningOneDoesNot) {
    FocusScreen* s = FocusScreen::create(journal);
    s->addItem("A", Rect(100, 500, 100, 100));
    s->addItem("B", Rect(400, 500, 100, 100));
    run(s);
    engine::Director* director = engine::Director::getInstance();
    setDrawing(true);
    stepFrames(2);
    EXPECT_TRUE(std::isinf(director->getTimeUntilNextWork())) << "the screen itself is still";

    focus().moveNext();
    stepFrames(1);
    EXPECT_EQ(director->getTimeUntilNextWork(), 0) << "the pulse needs frames";
    const unsigned long drawn = director->getDrawnFrameCount();
    // Half a second of pulse. Up to five of the 30 frames may repeat the last picture and be left
    // out.
    stepFrames(30);
    // Drawn whenever the swelling ring looks different (not where a whole pixel repeats).
    EXPECT_GE(director->getDrawnFrameCount(), drawn + 25);
    stepFrames(60);
    EXPECT_TRUE(std::isinf(director->getTimeUntilNextWork())) << "a still ring asks for nothing";
    const unsigned long still = director->getDrawnFrameCount();
    // Frames are stepped but none is drawn; the two are counted separately, which is what allows a
    // still screen to cost nothing.
    stepFrames(60);
    EXPECT_EQ(director->getDrawnFrameCount(), still);

    // Still frames still follow the scene: the focused target goes, the ring moves on.
    focus().moveNext();
    // Lets the pulse of this move end, so that the next change meets a still ring.
    stepFrames(90);
    ASSERT_EQ(focused(s), "B");
    // Index 1 is B, the second item added. Hiding it takes it out of the targets.
    s->menu->getChildren()[1]->setVisible(false);
    stepFrames(1);
    EXPECT_EQ(focused(s), "A");

    s->menu->getChildren()[1]->setVisible(true);
    focus().setScanning(true);
    // The first stop lasts 135 frames, so after 90 there are still 45 to go and the wake time must
    // be above zero.
    stepFrames(90);
    const double wake = director->getTimeUntilNextWork();
    EXPECT_GT(wake, 0);
    EXPECT_LE(wake, engine::FocusRing::kScanWake + 1e-6) << "scanning wakes the host in time";
    // A scan step moves the ring without a pulse: one drawn frame per step.
    const unsigned long scanned = director->getDrawnFrameCount();
    // Counted from the start of scanning this runs from frame 90 to 360. Steps fall at 135, 225
    // and 315, and the next would come at 405, so exactly three frames are drawn.
    stepFrames(3 * 90);
    EXPECT_EQ(director->getDrawnFrameCount(), scanned + 3);
}

// Where the focus goes ---------------------------------------------------------

TEST_F(FocusManagerTest, FocusMovesToTheNearestWhenItsTargetGoes) {
    FocusScreen* s = FocusScreen::create(journal);
    s->addItem("A", Rect(100, 500, 100, 100));
    engine::MenuItem* b = s->addItem("B", Rect(400, 500, 100, 100));
    s->addItem("C", Rect(700, 500, 100, 100));
    s->addItem("D", Rect(400, 150, 100, 100));
    run(s);
    // The first call shows the ring on A, the next two go on to B and C.
    focus().moveNext();
    focus().moveNext();
    focus().moveNext();
    ASSERT_EQ(focused(s), "C");
    focus().move(engine::FocusDirection::Left);
    ASSERT_EQ(focused(s), "B");
    // An empty target is no longer offered, so the frame below finds the focus without its target
    // and picks another.
    b->setScale(0);  // found, or shrunk away
    stepFrames(1);
    EXPECT_EQ(focused(s), "A");  // 300 away, against C's 300 and D's 350: the first nearest
    b->setScale(1);
    // B is back, but A is still a good target, so nothing calls for a move. Only a lost target
    // makes the manager choose again.
    stepFrames(1);
    EXPECT_EQ(focused(s), "A") << "a chosen focus stays where it is";
}

TEST_F(FocusManagerTest, APopupTakesTheFocusAndCoversTheScreenBelow) {
    FocusScreen* s = FocusScreen::create(journal);
    s->addItem("under", Rect(100, 500, 100, 100));
    s->addItem("beside", Rect(400, 500, 100, 100));
    // At y 680 this item is the first in reading order, yet the ring must not start on the way out
    // of the screen.
    s->backItem = s->addItem("under back", Rect(20, 680, 60, 60));
    engine::Scene* scene = run(s);
    focus().moveNext();
    EXPECT_EQ(focused(s), "under") << "the back item is not the first place";
    focus().move(engine::FocusDirection::Right);
    ASSERT_EQ(focused(s), "beside");

    FocusScreen* popup = FocusScreen::create(journal);
    // A modal screen hides the targets of the screen it stands on, which is why just two are left
    // below. "box" is its start although "popup first" lies higher.
    popup->modal = true;
    engine::MenuItem* first = popup->addItem("popup first", Rect(300, 600, 100, 60));
    engine::MenuItem* box = popup->addItem("box", Rect(300, 300, 200, 100));
    popup->start = box;
    // The popup is a child of the running screen and no scene of its own, so the manager has to
    // notice it in the next frame.
    s->addChild(popup, 100);
    stepFrames(1);
    EXPECT_EQ(focus().getFocusedNode(), box);
    EXPECT_EQ(focus().getTargets().size(), 2);
    // The popup has no back item, and the one beneath must not be tapped through it.
    EXPECT_EQ(focus().back(), FocusBack::Nothing) << "the screen's back is covered";
    focus().movePrevious();
    EXPECT_EQ(focus().getFocusedNode(), first);
    EXPECT_THAT(*journal, IsEmpty());

    // "beside" has to be remembered while the popup is up. Choosing afresh would put the focus on
    // "under", the screen's first place.
    popup->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(focused(s), "beside") << "the focus goes back where the popup found it";
    (void)scene;
}

// Back -------------------------------------------------------------------------

struct BackCase {
    const char* name;
    // A root screen has nowhere to go back to, so the back key reports LeaveApp and the caller
    // acts on it.
    bool root;
    bool hasBack;
    // Read only when hasBack is set.
    bool backEnabled;
    FocusBack expected;
    std::vector<std::string> journal;
};

class BackTest : public FocusManagerTest, public ::testing::WithParamInterface<BackCase> {};

// back() is called with no key before it. It taps straight away, unlike activate(), whose first
// call just shows the ring, and the ring stays hidden afterwards.
TEST_P(BackTest, TapsTheBackItemOrReportsWhatToDo) {
    FocusScreen* s = FocusScreen::create(journal);
    s->addItem("A", Rect(400, 300, 100, 100));
    s->root = GetParam().root;
    if (GetParam().hasBack) {
        engine::MenuItem* back = s->addItem("back", Rect(20, 680, 60, 60));
        back->setEnabled(GetParam().backEnabled);
        s->backItem = back;
    }
    run(s);
    EXPECT_EQ(focus().back(), GetParam().expected);
    EXPECT_EQ(*journal, GetParam().journal);
    EXPECT_FALSE(focus().isRingShown()) << "the back key needs no ring";
}

// A disabled back item gives the same answer as a missing one: Nothing, with no press in the
// journal.
INSTANTIATE_TEST_SUITE_P(
    Screens, BackTest,
    ::testing::Values(BackCase{"Title", true, false, false, FocusBack::LeaveApp, {}},
                      BackCase{"BackItem", false, true, true, FocusBack::Tapped, {"pressed back"}},
                      BackCase{"BackItemDisabled", false, true, false, FocusBack::Nothing, {}},
                      BackCase{"NoBackItem", false, false, false, FocusBack::Nothing, {}}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return info.param.name; });

// Scanning -----------------------------------------------------------------------

TEST_F(FocusManagerTest, ScanningStepsEveryIntervalSkipsNamesAndPausesWhenAsked) {
    // The default interval is 1.5 seconds, or 90 frames, and a first stop is held for 135. The
    // frame counts below come in pairs, one short of a step and then the step itself, so they fail
    // if a step is a single frame early or late.
    FocusScreen* s = FocusScreen::create(journal);
    s->addItem("A", Rect(100, 500, 100, 100));
    s->addItem("B", Rect(400, 500, 100, 100));
    s->addNode("name", Rect(700, 500, 100, 100), FocusAction::FocusOnly);
    s->addItem("C", Rect(100, 100, 100, 100));
    run(s);
    // A switch player has no other key to bring up the ring, so scanning shows it at once on the
    // first target.
    focus().setScanning(true);
    EXPECT_TRUE(focus().isRingShown());
    EXPECT_EQ(focused(s), "A");
    stepFrames(134);
    EXPECT_EQ(focused(s), "A") << "the first stop is held 1.5 times the interval";
    stepFrames(1);  // 2.25 s
    EXPECT_EQ(focused(s), "B");
    stepFrames(89);
    EXPECT_EQ(focused(s), "B");
    stepFrames(1);  // 1.5 s
    EXPECT_EQ(focused(s), "C") << "a name to read (with nothing to say) is no stop";
    // C is the last stop, so the scan starts over with A.
    stepFrames(90);
    EXPECT_EQ(focused(s), "A");

    // The switch taps, and the next step comes a whole interval after it.
    stepFrames(45);
    EXPECT_TRUE(focus().pressSwitch());
    EXPECT_THAT(*journal, ElementsAre("pressed A"));
    stepFrames(89);
    EXPECT_EQ(focused(s), "A");
    stepFrames(1);
    EXPECT_EQ(focused(s), "B");

    // The screen asks for the pause through its own flag, not through the manager. The 300 frames
    // are long enough for three steps.
    s->scanPaused = true;
    stepFrames(300);
    EXPECT_EQ(focused(s), "B");
    EXPECT_FALSE(focus().pressSwitch()) << "a press while paused does nothing";
    // Still the one press from before, so the press during the pause did not reach the menu.
    EXPECT_THAT(*journal, ElementsAre("pressed A"));
    s->scanPaused = false;
    stepFrames(134);
    EXPECT_EQ(focused(s), "B") << "after a pause the stop is a first one again";
    stepFrames(1);
    EXPECT_EQ(focused(s), "C");

    // A mouse click does not hide the ring of a switch player.
    focus().noticePointerInput();
    EXPECT_TRUE(focus().isRingShown());

    // Half a second is 30 frames. The new interval already holds for the stop on C, which was
    // reached just before.
    focus().setScanInterval(0.5f);
    stepFrames(30);
    EXPECT_EQ(focused(s), "A");
}

// Speech and scrolling --------------------------------------------------------------

TEST_F(FocusManagerTest, ATargetIsReadOutWhenItTakesTheFocus) {
    // Both targets can be read but not tapped, so speech has to come from taking the focus and not
    // from activation.
    FocusScreen* s = FocusScreen::create(journal);
    engine::Node* a = s->addNode("A", Rect(100, 500, 100, 50), FocusAction::FocusOnly);
    engine::Node* b = s->addNode("B", Rect(400, 500, 100, 50), FocusAction::FocusOnly);
    s->speech[a] = "main_button (mp3cut).mp3";
    s->speech[b] = "wrongold.mp3";
    run(s);
    focus().moveNext();  // shows the ring on A
    focus().moveNext();  // B
    focus().moveNext();  // A again
    // The focus has gone A, B, A, B, so each sound is due twice. Showing the ring counts as taking
    // the focus, and coming back to a target reads it again.
    focus().moveNext();  // B
    EXPECT_EQ(audio().count("playEffect", "main_button (mp3cut).mp3"), 2);
    EXPECT_EQ(audio().count("playEffect", "wrongold.mp3"), 2);
}

TEST_F(FocusManagerTest, AScrollableTargetIsRevealedWhenFocusedAndThenTapped) {
    FocusScreen* s = FocusScreen::create(journal);
    s->addItem("A", Rect(800, 300, 100, 100));
    // Far to the right of the window. The last argument marks it as scrollable, which keeps it in
    // the list all the same.
    engine::Node* far = s->addNode("far", Rect(1300, 300, 100, 100), FocusAction::Tap, true);
    dispatcher().addTargetedDelegate(recorder("scene", journal, Claims::Touches), 1,
                                     engine::TouchSwallowing::Swallow);
    // Stands in for a scrolling row by moving the node into the window when it is asked for.
    s->onReveal = [](engine::Node* node) { node->setPosition(900, 100); };
    run(s);
    focus().moveNext();
    focus().move(engine::FocusDirection::Right);
    ASSERT_EQ(focus().getFocusedNode(), far);
    // No frame has run since the move, so the reveal happens within move() itself.
    EXPECT_EQ(far->getPosition(), engine::Vec2(900, 100));
    EXPECT_TRUE(focus().activate());
    // The second "reveal far" comes from activate(), which reveals the target again before it
    // taps. The touch then lands where the node is now, and the scene's layer claims it.
    EXPECT_THAT(*journal,
                ElementsAre("reveal far", "reveal far", "scene began -1000", "scene ended -1000"));
}

}  // namespace
