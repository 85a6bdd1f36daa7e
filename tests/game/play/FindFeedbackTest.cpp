// SPDX-License-Identifier: GPL-3.0-or-later
// What a find adds on top of the rules: a chime a step higher each time, a burst at the object,
// a tick in its box that stays, and the fanfare at the last find; the counts stay as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::Vec2;

class PlayFindFeedback : public qtest::PlayFixture {
  protected:
    // The screen's children drawn from `picture`.
    std::vector<engine::Sprite*> piecesOf(const std::string& picture) const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : screen()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getName() == picture)
                found.push_back(sprite);
        }
        return found;
    }
    int count(const std::string& picture) const { return int(piecesOf(picture).size()); }
};

TEST_F(PlayFindFeedback, EachFindChimesHigherBurstsAndLeavesATick) {
    struct Case {
        int level, mode;
        std::vector<int> order;  // slots in the order they are found
    };
    const Case cases[] = {
        {1, 1, {1, 2, 3, 4, 5, 6}},
        {5, 2, {6, 5, 4, 3, 2, 1}},
        {9, 3, {3, 1, 5, 2, 6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " mode " << c.mode);
        PlayScreen* screen = openLevel(c.level, c.mode);
        audio().clear();
        for (size_t i = 0; i < c.order.size(); ++i) {
            const int k = c.order[i];
            const int n = int(i) + 1;
            SCOPED_TRACE(::testing::Message() << "find " << n << " is slot " << k);
            const int logged = logCount(std::to_string(k));
            tap(slotCentre(k));
            EXPECT_EQ(screen->getFindCount(), n);
            EXPECT_EQ(audio().count("playEffect", PlayScreen::findSound(n)), 1);
            EXPECT_EQ(audio().count("playEffect", "Fanfare.mp3"), n == 6 ? 1 : 0);
            // the burst: one ring and the sparkles, more of them for the last find
            EXPECT_EQ(count("Find burst.png"), 1);
            EXPECT_EQ(count("Find sparkle.png"), n == 6 ? 14 : 8);
            for (engine::Sprite* piece : piecesOf("Find burst.png"))
                EXPECT_EQ(piece->getPosition(), object(k)->getPosition());
            // the box: the picture or word goes, as before; the tick comes and stays
            engine::Sprite* tick = screen->getSlot(k).barTick.get();
            ASSERT_NE(tick, nullptr);
            EXPECT_TRUE(tick->isVisible());
            EXPECT_NEAR(tick->getPositionX(), screen->getBarBox(k)->getPositionX(), 1e-3);
            EXPECT_EQ(count("Find tick.png"), n);
            // what the rules count is untouched
            EXPECT_EQ(screen->getWrongObjectCount(), 0);
            EXPECT_EQ(screen->getWrongStreak(), 0);
            EXPECT_EQ(screen->getTouchedNumber(), k);
            EXPECT_EQ(logCount(std::to_string(k)), logged + 1);
            stepSeconds(1.2);
            if (n < 6) {  // after the sixth the celebration brings every object back
                EXPECT_EQ(object(k)->getScale(), 0.0f);
            }
            EXPECT_EQ(count("Find burst.png"), 0) << "the burst removes itself";
            EXPECT_EQ(count("Find sparkle.png"), 0);
            EXPECT_GT(tick->getScale(), 0.5f * screen->getScaleMin());
        }
        // Every chime played once, each its own; the ticks last into the celebration.
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(audio().count("playEffect", PlayScreen::findSound(n)), 1) << n;
        EXPECT_GE(stepUntil([&] { return logContains("Success"); }), 0);
        EXPECT_EQ(count("Find tick.png"), 6);
        EXPECT_EQ(storedWrongObject(), 0);
    }
}

TEST_F(PlayFindFeedback, AFindAcceptedAgainCountsOnceAndChimesItsOwnNote) {
    PlayScreen* screen = openLevel(2, 1);
    findSlot(4);
    audio().clear();
    tap(slotCentre(2));  // the second find
    stepSeconds(0.3);    // still swelling: a second tap accepts it again
    tap(slotCentre(2));
    EXPECT_EQ(screen->getFindCount(), 2);
    EXPECT_EQ(audio().count("playEffect", PlayScreen::findSound(2)), 2);
    EXPECT_EQ(audio().count("playEffect", PlayScreen::findSound(3)), 0);
    EXPECT_EQ(count("Find tick.png"), 2);
    EXPECT_EQ(screen->getWrongObjectCount(), 0);
}

TEST_F(PlayFindFeedback, MistakesAddNoneOfIt) {
    PlayScreen* screen = openLevel(3, 2);
    audio().clear();
    tap(emptySpot());
    tap(spotOnlyIn(8));
    EXPECT_EQ(screen->getFindCount(), 0);
    EXPECT_EQ(count("Find burst.png") + count("Find sparkle.png") + count("Find tick.png"), 0);
    EXPECT_EQ(audio().count("playEffect", "wrongold.mp3"), 1);
    EXPECT_EQ(audio().count("playEffect", PlayScreen::findSound(1)), 0);
    EXPECT_EQ(screen->getWrongObjectCount(), 2);
}

// Drawn: the burst shows bright pixels around the found object, the box a green tick where the
// picture was. Saved to $QUENNET_SCREENSHOT_DIR when set (docs/screenshots).
TEST_F(PlayFindFeedback, TheBurstAndTheTickAreDrawn) {
    const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        PlayScreen* screen = openLevel(4, mode);
        drawFrames(true);
        if (mode == 1) {
            findSlot(1);
            findSlot(5);
        }
        const Vec2 at = object(3)->getPosition();
        tap(at);
        stepSeconds(0.2);
        if (dir && mode == 1) {
            EXPECT_TRUE(saveScreenshot(std::string(dir) + "/find-burst.png"));
        }
        int bright = 0;  // the sparkles' gold and the rays' white, around the swelling object
        for (engine::Sprite* sparkle : piecesOf("Find sparkle.png")) {
            uint8_t rgba[4] = {};
            const Vec2 p = sparkle->getPosition();
            ASSERT_TRUE(pixelAt(int(p.x), int(p.y), rgba));
            bright += rgba[0] > 200 && rgba[1] > 150 && rgba[2] < 230;
        }
        EXPECT_GE(bright, 6);
        stepSeconds(1.0);
        if (dir) {
            EXPECT_TRUE(saveScreenshot(std::string(dir) +
                                       (mode == 1 ? "/find-ticks.png" : "/find-tick-reading.png")));
        }
        const Vec2 box = screen->getBarBox(3)->getPosition();
        uint8_t rgba[4] = {};
        ASSERT_TRUE(pixelAt(int(box.x), int(box.y + 0.2f * screen->getScaleMin() * 40), rgba));
        EXPECT_GT(int(rgba[1]), int(rgba[0]) + 40) << "green";
        EXPECT_GT(int(rgba[1]), int(rgba[2]) + 40) << "green";
    }
}

}  // namespace
