// SPDX-License-Identifier: GPL-3.0-or-later
// Taps on the scene: finds, wrong taps, decoys, overlapping objects, the name bubble and the lock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <vector>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::Vec2;

// Adds two lookups to the shared play fixture. Opening levels, tapping, stepping time and reading
// the log and the sounds are inherited. Slots count from 1: in these tests 1 to 6 are the wanted
// objects and 7 to 10 the decoys.
class PlayFinding : public qtest::PlayFixture {
  protected:
    // Asked of the director on each call, so no test keeps a dispatcher pointer of its own across
    // level changes. The lock test uses it to see whether the screen is still registered for
    // touches.
    engine::TouchDispatcher* dispatcher() const {
        return engine::Director::getInstance()->getTouchDispatcher();
    }
    // A slot shows itself in the bar either as a picture or as text; the picture is asked first,
    // and a slot without one must have a label or this dereferences null. The callers pass wanted
    // slots only, 1 to 6.
    bool toolBarItemVisible(int k) const {
        const PlayScreen::Slot& slot = screen()->getSlot(k);
        return slot.barPicture ? slot.barPicture->isVisible() : slot.barLabel->isVisible();
    }
};

TEST_F(PlayFinding, TapOnWantedObjectFindsItAndItVanishes) {
    // Mode 1 puts pictures in the bar and mode 3 puts text there, so the two rounds take both
    // branches of toolBarItemVisible.
    for (int mode : {1, 3}) {
        PlayScreen* screen = openLevel(1, mode);
        // The log and the sounds are emptied after the level has opened, so the exact counts below
        // cover this one tap and not the opening or the round before.
        clearLog();
        audio().clear();
        const float smin = screen->getScaleMin();
        tap(slotCentre(3));
        EXPECT_EQ(screen->getTouchedNumber(), 3);
        EXPECT_FALSE(toolBarItemVisible(3));
        EXPECT_TRUE(toolBarItemVisible(2));
        EXPECT_TRUE(screen->isMarked(object(3)));
        EXPECT_TRUE(logContains("X="));
        EXPECT_EQ(logCount("3"), 1);
        // The vanish is sampled twice: 0.4 s after the tap the object stands at its peak, 1.2
        // times its normal scale, and at 0.4 + 0.7 = 1.1 s it is gone.
        stepSeconds(0.4);
        EXPECT_NEAR(object(3)->getScale(), 1.2f * smin, 1e-4);
        stepSeconds(0.7);
        // Compared exactly, not nearly: the shrink has to end on zero itself, or a speck of the
        // object would be left in the scene.
        EXPECT_EQ(object(3)->getScale(), 0.0f);
        EXPECT_TRUE(object(3)->isVisible());  // stays in the scene, shrunk to a point
        EXPECT_EQ(screen->getWrongObjectCount(), 0);
        // the voice is off: the find's own chime is the only sound
        EXPECT_EQ(audio().count("playEffect"), 1);
        // Read with the total above: one effect in all and one by this name leave no room for a
        // second sound.
        EXPECT_EQ(audio().count("playEffect", "Find 1.mp3"), 1);
    }
}

// Touching down only remembers and marks the object; the find is decided by where the finger
// lifts. The remembered number outlives the touch that set it, which is why the second, unrelated
// touch can still complete the find.
TEST_F(PlayFinding, TouchLiftedAwayFindsNothingButALaterLiftOnTheObjectDoes) {
    PlayScreen* screen = openLevel(2, 1);
    const Vec2 empty = emptySpot();
    touchDown(slotCentre(2).x, slotCentre(2).y);
    touchUp(empty.x, empty.y);
    EXPECT_TRUE(toolBarItemVisible(2));
    EXPECT_TRUE(screen->isMarked(object(2)));
    EXPECT_EQ(screen->getTouchedNumber(), 2);
    // Begins on an empty place (a counted wrong tap), ends on the remembered object.
    touchDown(empty.x, empty.y);
    // The wrong tap that began this touch has been counted but has not cleared the remembered 2,
    // so lifting over object 2 finds it.
    touchUp(slotCentre(2).x, slotCentre(2).y);
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
    EXPECT_FALSE(toolBarItemVisible(2));
}

// Two counters are told apart here: the total takes in decoys as well as empty places, while the
// streak that leads to the lock moves on empty places and is left alone by decoys.
TEST_F(PlayFinding, DecoyTapsCountButNeitherRaiseNorResetTheStreak) {
    PlayScreen* screen = openLevel(3, 2);
    const Vec2 empty = emptySpot();
    tap(empty);
    tap(empty);
    for (int k = 7; k <= 10; ++k) {
        // Objects may overlap, and the lower slot wins a shared point, so each decoy is tapped
        // where no other slot reaches. A negative x means there is no such point.
        const Vec2 spot = spotOnlyIn(k);
        ASSERT_GE(spot.x, 0) << "slot " << k << " has a spot of its own";
        // Taken before the tap because the log is not cleared in this test; the check is that the
        // tap adds exactly one line for the number.
        const int logged = logCount(std::to_string(k));
        tap(spot);
        EXPECT_EQ(logCount(std::to_string(k)), logged + 1) << k;
    }
    // 2 empty places + 4 decoys = 6 in the total, but the streak still stands at 2 from the empty
    // places.
    EXPECT_EQ(screen->getWrongObjectCount(), 6);
    EXPECT_EQ(screen->getWrongStreak(), 2);
    // A decoy does not become the remembered object, so a later lift over it cannot count as a
    // find.
    EXPECT_EQ(screen->getTouchedNumber(), 0);
    EXPECT_EQ(audio().count("playEffect", "wrongold.mp3"), 2);
    // Three more on empty places make five in a row: decoys did not break the streak.
    tap(empty);
    tap(empty);
    tap(empty);
    EXPECT_NE(screen->getLockShade(), nullptr);
}

// Where two objects share a point, the lower slot number takes the touch alone: the other is
// neither logged, found nor counted, whether it is wanted or a decoy.
TEST_F(PlayFinding, OverlappingObjectsTheLowerSlotDecides) {
    // The art keeps objects apart, so each case moves the later slot onto the earlier one.
    struct Case {
        int lower, upper;
        int touched;  // touchedNumber afterwards
        int count;    // wrongObjectCount afterwards
    };
    // The pairs cover the kinds of overlap: wanted with decoy (2 and 7, 1 and 10), two wanted (3
    // and 5) and two decoys (8 and 9). The last kind leaves nothing touched and counts 1, not 2,
    // for the single tap.
    for (Case c : {Case{2, 7, 2, 0}, Case{3, 5, 3, 0}, Case{8, 9, 0, 1}, Case{1, 10, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.lower) + " under " + std::to_string(c.upper));
        PlayScreen* screen = openLevel(9, 1);
        clearLog();
        // Moving the upper object to the lower one's position makes the centre tapped next lie in
        // both.
        object(c.upper)->setPosition(object(c.lower)->getPosition());
        tap(slotCentre(c.lower));
        EXPECT_EQ(screen->getTouchedNumber(), c.touched);
        EXPECT_EQ(screen->getWrongObjectCount(), c.count);
        EXPECT_EQ(logCount(std::to_string(c.lower)), 1);
        EXPECT_EQ(logCount(std::to_string(c.upper)), 0);
        // Only slots 1 to 6 are looked up in the bar; decoys are skipped. For the pair 3 and 5,
        // item 3 must go while item 5 stays.
        if (c.lower <= 6) {
            EXPECT_FALSE(toolBarItemVisible(c.lower));
        }
        if (c.upper <= 6) {
            EXPECT_TRUE(toolBarItemVisible(c.upper));
        }
    }
}

TEST_F(PlayFinding, FoundObjectsSpotIsEmptyAgain) {
    PlayScreen* screen = openLevel(4, 1);
    const Vec2 centre = slotCentre(1);
    bool covered = false;
    // Checks whether some other slot also reaches this point. If one does, the tap would land on
    // that object, and the counts below would say nothing about the emptied spot.
    for (int k = 2; k <= 10; ++k) covered = covered || inSlot(k, centre);
    findSlot(1);
    tap(centre);
    if (covered)
        GTEST_SKIP() << "another object covers the spot";
    // The find itself added nothing, so the one wrong tap is the second tap. The streak of 1 shows
    // it was taken as an empty place: a decoy would have raised the count and left the streak at
    // 0.
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
    EXPECT_EQ(screen->getWrongStreak(), 1);
}

TEST_F(PlayFinding, NameBubbleShowsTheTouchedObjectsNameWhenLabelsAreOn) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    PlayScreen* screen = openLevel(10, 3);
    engine::MenuItemImage* bubble = screen->getNameBubble();
    // A decoy shows its name too.
    tap(spotOnlyIn(8));
    stepSeconds(0.5);
    // Names are stored from index 0 and slots are numbered from 1, so slot 8 has name 7.
    EXPECT_EQ(screen->getNameLabel()->getString(), screen->getObjectNames()[7]);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);
    EXPECT_NEAR(bubble->getPositionX(), object(8)->getPositionX(), 1e-3);
    // The bubble hangs 100 below the object's own position, centred on the same x.
    EXPECT_NEAR(bubble->getPositionY(), object(8)->getPositionY() - 100, 1e-3);
    // A find lets the grow finish, then shrinks the bubble away.
    tap(slotCentre(1));
    EXPECT_EQ(bubble->getScale(), 0.0f);  // reset by the touch
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);
    stepSeconds(0.5);
    EXPECT_EQ(bubble->getScale(), 0.0f);
}

TEST_F(PlayFinding, ATouchResetsTheBubbleAndStopsAnEarlierGrow) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    PlayScreen* screen = openLevel(10, 1);
    engine::MenuItemImage* bubble = screen->getNameBubble();
    const Vec2 empty = emptySpot();
    touchDown(slotCentre(2).x, slotCentre(2).y);
    stepSeconds(0.2);
    // Makes sure a grow is really under way and unfinished; otherwise the final check could pass
    // without anything having been stopped.
    ASSERT_GT(bubble->getScale(), 0);
    touchUp(empty.x, empty.y);
    tap(empty);  // a wrong tap: no name to show
    // Longer than the 0.5 s a grow takes. Lifting on an empty place found nothing, so no shrink
    // would hide a grow that had survived the second touch; it would show here.
    stepSeconds(1.0);
    EXPECT_EQ(bubble->getScale(), 0.0f);
}

TEST_F(PlayFinding, LabelsOffShowNoBubbleButFindAndCountAlike) {
    PlayScreen* screen = openLevel(11, 1);
    tap(slotCentre(1));
    tap(spotOnlyIn(9));
    stepSeconds(0.6);
    // With the labels off the bubble stays at scale 0 and its label keeps the text it had, so no
    // name is even written. The find and the decoy's count go on as usual.
    EXPECT_EQ(screen->getNameBubble()->getScale(), 0.0f);
    EXPECT_EQ(screen->getNameLabel()->getString(), "Veko");
    EXPECT_FALSE(toolBarItemVisible(1));
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
}

TEST_F(PlayFinding, TappingTheBubbleHidesIt) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    PlayScreen* screen = openLevel(12, 1);
    tap(spotOnlyIn(7));
    stepSeconds(0.5);
    engine::MenuItemImage* bubble = screen->getNameBubble();
    ASSERT_FLOAT_EQ(bubble->getScale(), 1.0f);
    // The decoy tap has already counted one, so the comparison is with this value and not with
    // zero.
    const int count = screen->getWrongObjectCount();
    tap(centreOf(bubble));
    EXPECT_EQ(screen->getWrongObjectCount(), count);  // the menu took the tap
    stepSeconds(0.5);
    EXPECT_EQ(bubble->getScale(), 0.0f);
    EXPECT_EQ(audio().count("playEffect"), 0);  // the bubble makes no click
}

// Tapped away while still growing, or while a find's shrink still waits: what it was doing
// stops, so from the tap on the shrink alone moves it (nothing left over keeps writing its
// scale, or keeps the screen busy), and it ends hidden.
TEST_F(PlayFinding, TappingTheBubbleAwayStopsWhatItWasDoing) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    PlayScreen* screen = openLevel(12, 1);
    engine::MenuItemImage* bubble = screen->getNameBubble();
    // One way of catching the bubble: show brings it up, and tapAfter is how many seconds later it
    // is tapped away.
    struct Case {
        const char* what;
        std::function<void()> show;
        double tapAfter;
    };
    // A grow lasts up to 0.5 s, so 0.1 and 0.2 fall inside it and 0.6 after it. The last row also
    // has the find's shrink still waiting. The rows share one screen and therefore tap different
    // slots.
    const std::vector<Case> cases = {
        {"growing after a decoy", [&] { tap(spotOnlyIn(7)); }, 0.1},
        {"grown after a decoy", [&] { tap(spotOnlyIn(8)); }, 0.6},
        {"growing after a find", [&] { tap(slotCentre(2)); }, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        stepSeconds(c.tapAfter);
        ASSERT_GT(bubble->getScale(), 0.0f);
        float last = bubble->getScale();
        tap(centreOf(bubble));
        EXPECT_EQ(bubble->getNumberOfRunningActions(), 1u) << "only the shrink runs";
        // 90 frames are 1.5 s at 60 a second, longer than a full grow and shrink. Checking every
        // frame against the one before catches a leftover action even if it lifts the scale only
        // once; the small slack is for rounding.
        for (int frame = 0; frame < 90; ++frame) {
            stepFrames(1);
            EXPECT_LE(bubble->getScale(), last + 1e-6f) << "frame " << frame;
            last = bubble->getScale();
        }
        EXPECT_EQ(bubble->getScale(), 0.0f);
        // An idle bubble at scale 0 is also the starting state the next row relies on.
        EXPECT_EQ(bubble->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(PlayFinding, FiveWrongTapsInARowLockTheSceneForFiveSeconds) {
    PlayScreen* screen = openLevel(5, 1);
    const Vec2 empty = emptySpot();
    for (int i = 0; i < 4; ++i) tap(empty);
    EXPECT_EQ(screen->getLockShade(), nullptr);
    tap(empty);
    EXPECT_EQ(screen->getWrongObjectCount(), 5);
    // Locking sets the streak back to 0 while the total keeps its 5, so after the lock another
    // five wrong taps are needed.
    EXPECT_EQ(screen->getWrongStreak(), 0);
    ASSERT_NE(screen->getLockShade(), nullptr);
    ASSERT_NE(screen->getLockNotice(), nullptr);
    EXPECT_EQ(screen->getLockShade()->getFileName(), "Black-ipadhd.png");
    EXPECT_EQ(screen->getLockNotice()->getFileName(), "Font-ipad.png");
    EXPECT_EQ(screen->getLockShade()->getParent(), screen);
    EXPECT_EQ(screen->getLockNotice()->getPosition(), Vec2(512, 384));
    EXPECT_EQ(screen->getLockNotice()->getScale(), 1.0f);
    // The lock's effect on the dispatcher is checked a frame later, not in the same instant as the
    // fifth tap.
    stepFrames(1);
    // This is how the lock works: the screen stops being a touch delegate, while the menu is still
    // served. That is why the ABC button below responds although the scene is deaf.
    EXPECT_FALSE(dispatcher()->isTargetedDelegate(screen));

    // Locked: neither wrong taps nor finds count; the buttons still work.
    for (int i = 0; i < 3; ++i) tap(empty);
    tap(slotCentre(1));
    EXPECT_EQ(screen->getWrongObjectCount(), 5);
    EXPECT_TRUE(screen->getSlot(1).barPicture->isVisible());
    tap(centreOf(screen->getAbcItem()));
    EXPECT_TRUE(engine::UserDefault::shared().getBoolForKey(SettingsKey::LabelCheck));

    stepFrames(298);  // 4.98 s after the fifth tap
    EXPECT_NE(screen->getLockShade(), nullptr);
    // 1 + 298 frames is still short of five seconds at 60 frames a second; two more make 301, just
    // past it.
    stepFrames(2);
    EXPECT_EQ(screen->getLockShade(), nullptr);
    // The pointer being null is not enough: the pictures themselves must have left the scene.
    EXPECT_EQ(findByPicture("Black-ipadhd.png").size(), 0u);
    EXPECT_EQ(findByPicture("Font-ipad.png").size(), 0u);
    EXPECT_TRUE(dispatcher()->isTargetedDelegate(screen));
    EXPECT_FALSE(dispatcher()->isStandardDelegate(screen));
    tap(empty);
    EXPECT_EQ(screen->getWrongObjectCount(), 6);
    EXPECT_EQ(screen->getWrongStreak(), 1);
    // The unlock must run once and unschedule itself; a handler left running would fire again
    // later.
    EXPECT_FALSE(screen->isScheduled(engine::scheduleHandler(&PlayScreen::TouchEnabled)));
    // A second lock works the same.
    for (int i = 0; i < 4; ++i) tap(empty);
    EXPECT_NE(screen->getLockShade(), nullptr);
}

TEST_F(PlayFinding, ATouchOnAWantedObjectBreaksTheStreak) {
    PlayScreen* screen = openLevel(6, 1);
    const Vec2 empty = emptySpot();
    for (int i = 0; i < 4; ++i) tap(empty);
    touchDown(slotCentre(4).x, slotCentre(4).y);
    // The touch down alone resets the streak; lifting on an empty place finds nothing and counts
    // nothing. Had the 4 before it been kept, the first of the next four taps would have locked
    // the scene. The total still adds up to 4 + 4 = 8.
    touchUp(empty.x, empty.y);
    for (int i = 0; i < 4; ++i) tap(empty);
    EXPECT_EQ(screen->getLockShade(), nullptr);
    EXPECT_EQ(screen->getWrongObjectCount(), 8);
    EXPECT_EQ(screen->getWrongStreak(), 4);
}

TEST_F(PlayFinding, TouchDuringTheVanishAcceptsTheFindAgain) {
    PlayScreen* screen = openLevel(7, 2);
    tap(slotCentre(5));
    // Between the peak at 0.4 s and the end at 1.1 s, so the object is on its way down but still
    // large enough to be hit.
    stepSeconds(0.6);
    const float shrinking = object(5)->getScale();
    ASSERT_GT(shrinking, 0);
    tap(slotCentre(5));
    stepFrames(1);
    EXPECT_GT(object(5)->getScale(), shrinking);  // grows again from where it was
    stepSeconds(1.1);
    EXPECT_EQ(object(5)->getScale(), 0.0f);
    // The second tap is taken as a find again, not as a tap on an empty place.
    EXPECT_EQ(screen->getWrongObjectCount(), 0);
}

// Rings of wrong taps on the running screen, found by their picture.
std::vector<engine::Sprite*> tapRings(engine::Node* screen) {
    // Holds bare pointers to the screen's own children. A ring is removed when its fade ends, so
    // the list has to be fetched anew after time has been stepped.
    std::vector<engine::Sprite*> rings;
    for (engine::Node* child : screen->getChildren()) {
        // Children that are not sprites give null and are passed over; only direct children are
        // searched.
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getFileName() == "Tap ring.png")
            rings.push_back(sprite);
    }
    return rings;
}

TEST_F(PlayFinding, WrongTapLeavesARingThatFadesAndGoesWithoutChangingTheCount) {
    PlayScreen* screen = openLevel(4, 1);
    const Vec2 empty = emptySpot();
    tap(empty);
    std::vector<engine::Sprite*> rings = tapRings(screen);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->getPosition(), empty);
    // The ring is drawn under the buttons, so a tap near one never covers it.
    EXPECT_LT(rings[0]->getZOrder(), screen->getHudMenu()->getZOrder());
    stepSeconds(0.15);
    rings = tapRings(screen);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_GT(rings[0]->getOpacity(), 40);
    // Halfway through its life the ring is neither fresh nor gone: the bounds are wide because
    // only the fading is checked, not its exact curve.
    EXPECT_LT(rings[0]->getOpacity(), 215);
    // 0.15 + 0.2 = 0.35 s after the tap the ring has left the scene.
    stepSeconds(0.2);
    EXPECT_TRUE(tapRings(screen).empty());
    EXPECT_EQ(screen->getWrongObjectCount(), 1);
    EXPECT_EQ(screen->getWrongStreak(), 1);
    // Decoys and wanted objects answer otherwise: no ring.
    tap(spotOnlyIn(9));
    tap(slotCentre(2));
    EXPECT_TRUE(tapRings(screen).empty());
}

TEST_F(PlayFinding, DecoyWobblesBrieflyAndTheWobbleWidensNoHit) {
    PlayScreen* screen = openLevel(8, 1);
    engine::Sprite* decoy = object(10);
    const Vec2 at = decoy->getPosition();
    // Measured before the tap, while the decoy is upright; a turned picture has a larger bounding
    // box.
    const engine::Rect box = decoy->getBoundingBox();
    // Just right of the decoy at half its height: empty while it stands upright.
    const Vec2 beside(box.getMaxX() + 2, box.getMidY());
    bool empty = !onButton(beside);
    // The point must lie on no button and in no slot, or the tap on it would prove nothing about
    // the wobble.
    for (int k = 1; k <= 10; ++k) empty = empty && !inSlot(k, beside);
    ASSERT_TRUE(empty);

    tap(spotOnlyIn(10));
    stepFrames(4);
    EXPECT_NE(decoy->getRotation(), 0.0f);
    ASSERT_TRUE(decoy->getBoundingBox().containsPoint(beside));  // the drawn box did grow
    tap(beside);
    // The streak is the telling figure. A hit on the decoy would also bring the total to 2, but
    // would leave the streak at 0.
    EXPECT_EQ(screen->getWrongStreak(), 1);  // an empty place, as without the wobble
    EXPECT_EQ(screen->getWrongObjectCount(), 2);
    stepSeconds(0.4);
    EXPECT_EQ(decoy->getRotation(), 0.0f);
    // The wobble must hand the decoy back exactly as it was, or repeated taps would let it drift.
    EXPECT_EQ(decoy->getPosition(), at);
    EXPECT_FLOAT_EQ(decoy->getScale(), screen->getScaleMin());
}

TEST_F(PlayFinding, WobbleLeavesTheBombsFallRunning) {
    PlayScreen* screen = openLevel(8, 1);
    const float y = object(9)->getPositionY();
    screen->Bombselected(nullptr);
    // Tapped before any frame has passed, so object 9 is still where spotOnlyIn finds it, with its
    // fall already started.
    tap(spotOnlyIn(9));
    stepSeconds(1.5);
    // The fall has to cover its whole distance, 1000 times the vertical scale factor; a wobble
    // that stopped the object's other actions would leave it hanging part of the way.
    EXPECT_NEAR(object(9)->getPositionY(), y - 1000 * screen->getScaleYFactor(), 1e-2);
    EXPECT_EQ(object(9)->getRotation(), 0.0f);
}

// The table's "Ecllipse" stays a file name and key; the child reads "Ellipse".
TEST_F(PlayFinding, TheEllipseIsSpelledRightWhereAChildReadsIt) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    int slot = 0;
    PlayScreen* screen = nullptr;
    // Which objects are wanted depends on the seed, so levels are opened until the name turns up
    // in slots 1 to 6. The loop ends before opening another, so screen stays the level where it
    // was found.
    for (uint32_t seed = 1; seed < 200 && !slot; ++seed) {
        screen = openLevel(10, 3, seed);
        const std::vector<std::string>& names = screen->getObjectNames();
        for (int k = 1; k <= 6; ++k) {
            if (names[k - 1] == "Ecllipse")
                slot = k;
        }
    }
    ASSERT_GT(slot, 0) << "no seed made the ellipse a wanted object";
    EXPECT_EQ(screen->getSlot(slot).barLabel->getString(), "Ellipse");
    // The name kept for lookup and the picture's file keep the table's spelling; changing it there
    // would break the link to the picture.
    EXPECT_EQ(screen->getBarNames()[slot - 1], "Ecllipse");
    EXPECT_EQ(object(slot)->getFileName(), "Ecllipse.png");
    tap(slotCentre(slot));
    EXPECT_EQ(screen->getNameLabel()->getString(), "Ellipse");
}

// With the voice on, every touch on an object speaks its name; the labels decide the bubble
// alone, and counting stays the same. With the voice off nothing is spoken.
TEST_F(PlayFinding, VoiceOnSpeaksTheTouchedObjectsNameWhateverTheLabels) {
    struct Case {
        bool voice, labels;
    };
    const Case cases[] = {{true, false}, {true, true}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "voice " << c.voice << ", labels " << c.labels);
        // Both settings are written in every row, so nothing carries over from the row before.
        engine::UserDefault::shared().setBoolForKey(SettingsKey::SpellingCheck, c.voice);
        engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, c.labels);
        PlayScreen* screen = openLevel(4, 2);
        audio().clear();
        const std::vector<std::string>& names = screen->getObjectNames();
        // Index 1 is slot 2, a wanted object, and index 8 is slot 9, a decoy.
        const std::string wanted = "Say_" + names[1] + ".mp3";
        const std::string decoy = "Say_" + names[8] + ".mp3";
        tap(slotCentre(2));
        tap(spotOnlyIn(9));
        tap(emptySpot());
        EXPECT_EQ(audio().count("playEffect", wanted), c.voice ? 1 : 0);
        EXPECT_EQ(audio().count("playEffect", decoy), c.voice ? 1 : 0);
        // and the find's chime and the wrong tap's sound
        EXPECT_EQ(audio().count("playEffect", "Find 1.mp3"), 1);
        // With the voice: two names, the chime and the wrong tap's sound make 4. Without it, the
        // last two remain.
        EXPECT_EQ(audio().count("playEffect"), c.voice ? 4 : 2);
        // The decoy was the last object touched; the tap on the empty place after it leaves its
        // name in the label.
        EXPECT_EQ(screen->getNameLabel()->getString(), c.labels ? names[8] : "Veko");
        EXPECT_EQ(screen->getWrongObjectCount(), 2);
        EXPECT_EQ(screen->getWrongStreak(), 1);
    }
}

}  // namespace
