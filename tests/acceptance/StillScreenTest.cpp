// SPDX-License-Identifier: GPL-3.0-or-later
// The real game's screens, once they have settled, draw no frame while nothing changes, and
// draw again as soon as the child does something; the timers of a round still fire meanwhile.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "game/menus/MainMenu.h"
#include "game/play/PlayScreen.h"
#include "tests/acceptance/RoundFixture.h"

namespace {

class StillScreenTest : public qtest::RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        setDrawing(true);
    }
    static unsigned long drawn() { return engine::Director::getInstance()->getDrawnFrameCount(); }
    unsigned long drawsIn(double seconds) {
        const unsigned long before = drawn();
        stepSeconds(seconds);
        return drawn() - before;
    }
    // Steps until a whole second goes by without drawing; false after `limit` seconds.
    bool settle(int limit) {
        for (int second = 0; second < limit; ++second) {
            if (drawsIn(1) == 0)
                return true;
        }
        return false;
    }
    void toLevelSelect() {
        ASSERT_TRUE(startGame());
        tapAt("play", playSpot());
        stepFrames(1);
        ASSERT_NE(levelSelect(), nullptr);
    }
    void toRound() {
        toLevelSelect();
        stepSeconds(1.6);
        tapAt("level 3", levelSpot(kLevel));
        ASSERT_NE(popup(), nullptr);
        stepSeconds(0.6);
        tapAt("shadows box", shadowsBoxSpot());
        stepFrames(1);
        ASSERT_NE(playScreen(), nullptr);
    }
};

TEST_F(StillScreenTest, TheTitleDrawsNothingOnceShownAndRedrawsForTheSoundButton) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(drawsIn(10), 0u);

    MainMenu* menu = title();
    ASSERT_NE(menu, nullptr);
    tap(centreOf(menu->getSoundItem()));  // its picture changes to "Sound on.png"
    EXPECT_GE(drawsIn(1.0 / 60), 1u);
    EXPECT_TRUE(settle(2));
}

TEST_F(StillScreenTest, LevelSelectDrawsWhileTheRowsMoveAndNothingOnceTheyRest) {
    toLevelSelect();
    // The rows slide in: each of these frames shows them somewhere else.
    EXPECT_GE(drawsIn(0.5), 25u);
    ASSERT_TRUE(settle(5)) << "the rows never came to rest";
    // They still creep by fractions of a pixel for some seconds (a quarter of the gap a
    // frame); where they finally stop is drawn once.
    EXPECT_LE(drawsIn(10), 1u);
    EXPECT_EQ(drawsIn(10), 0u);

    // A drag moves a row: drawn again, then still once it has eased back.
    const engine::Vec2 from = levelSpot(kLevel);
    drag(from, engine::Vec2(from.x - 200, from.y), 10);
    EXPECT_GE(drawsIn(0.25), 5u);
    EXPECT_TRUE(settle(5));
}

TEST_F(StillScreenTest, AnIdleRoundDrawsNothingWhileItsCheckKeepsRunning) {
    toRound();
    ASSERT_TRUE(settle(5));
    EXPECT_EQ(drawsIn(10), 0u);

    // The end-of-round check every 0.4 s goes on while nothing is drawn: finding the six
    // objects still ends the round on time.
    PlayScreen* screen = playScreen();
    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
        const unsigned long before = drawn();
        tapAt(screen->getObjectNames()[size_t(k - 1)], spotOnObject(screen, k));
        stepFrames(1);
        EXPECT_GT(drawn(), before) << "a found object is drawn leaving, slot " << k;
        stepSeconds(1.2);
    }
    EXPECT_GE(stepUntil([this] { return logCount("Success") == 1; }, 30), 0);
}

}  // namespace
