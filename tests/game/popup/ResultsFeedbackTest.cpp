// SPDX-License-Identifier: GPL-3.0-or-later
// What the results board adds to the grading: the lit stars given one after another, each with
// its own chime, and a popped balloon that bursts into shreds and confetti.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/popup/RingAlert.h"
#include "tests/game/popup/PopupFixture.h"

namespace qtest {
namespace {

// Follows the results over time: the test steps the clock to chosen moments and compares the
// stars' scale, the chimes played and the loose pieces hanging on the popup.
class ResultsFeedbackTest : public PopupFixture {
  protected:
    // Finds the pieces by their texture's name among the direct children only. The pointers still
    // belong to the parent and are valid only while the pieces live, so callers ask again after
    // the pieces may have gone.
    static std::vector<engine::Sprite*> piecesOf(engine::Node* parent, const std::string& picture) {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getName() == picture)
                found.push_back(sprite);
        }
        return found;
    }
};

TEST_F(ResultsFeedbackTest, LitStarsAreGivenOneAfterAnotherWithAChimeEach) {
    createDatabase();
    // The order matters: the database is made once, the first case stores three stars, and the
    // later ones, worth two and one, must leave them alone.
    const struct { int wrongObjects, lit; } cases[] = {{0, 3}, {3, 2}, {9, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("m " + std::to_string(c.wrongObjects));
        // Each chime is expected exactly once per case, so sounds from the case before are
        // cleared.
        audio().clear();
        RingAlert* popup = openResults(c.wrongObjects, 3, 1);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLitStars(), c.lit);
        // Half a second after each other, from 0.7 s on: at each step one more star is there.
        double at = 0;
        for (int given = 0; given <= c.lit; ++given) {
            // Check times counted from the opening: 0.6 s with no star, then 1.20, 1.75 and 2.30 s
            // for one, two and three. stepSeconds() takes a duration, so only the difference to
            // the last check is passed.
            const double next = given == 0 ? 0.6 : 0.7 + 0.55 * given - 0.05;
            stepSeconds(next - at);
            at = next;
            EXPECT_EQ(popup->getGivenStars(), given) << "at " << at << " s";
            for (int k = 1; k <= 3; ++k) {
                const std::string chime = "Star " + std::to_string(k) + ".mp3";
                EXPECT_EQ(audio().count("playEffect", chime), k <= given ? 1 : 0) << chime;
                const float scale = popup->getStar(1, k)->getScale();
                // Places beyond the lit stars have full size from the start; lit ones stay at zero
                // until their turn. A star just given may still be growing, so its size is checked
                // only after the extra second below.
                if (k > c.lit) {
                    EXPECT_FLOAT_EQ(scale, popup->getScaleMin()) << "an empty place shows";
                } else if (k > given) {
                    EXPECT_EQ(scale, 0.0f) << "star " << k << " waits its turn";
                }
            }
        }
        stepSeconds(1.0);
        for (int k = 1; k <= c.lit; ++k)
            EXPECT_FLOAT_EQ(popup->getStar(1, k)->getScale(), popup->getScaleMin());
        EXPECT_EQ(popup->getGivenStars(), c.lit);
        EXPECT_EQ(storedStar(3, 1), 3) << "the best grade stays stored";
    }
}

TEST_F(ResultsFeedbackTest, APoppedBalloonBurstsInItsColourAndTheBitsGo) {
    createDatabase();
    RingAlert* popup = openResults(0, 1, 1);
    ASSERT_NE(popup, nullptr);
    stepSeconds(2.1);
    engine::Sprite* balloon = popup->getBalloon(1);
    // Noted before the tap, because the shreds must appear exactly where the balloon was.
    const engine::Vec2 where = balloon->getPosition();
    tap(centreOf(balloon));
    EXPECT_FALSE(balloon->isVisible());
    std::vector<engine::Sprite*> shreds = piecesOf(popup, "Balloon pop.png");
    ASSERT_EQ(shreds.size(), 1u);
    EXPECT_EQ(shreds[0]->getPosition(), where);
    EXPECT_EQ(shreds[0]->getColor(), engine::Color3B(240, 50, 60)) << "balloon 1 is red";
    const std::vector<engine::Sprite*> confetti = piecesOf(popup, "Confetti.png");
    EXPECT_EQ(confetti.size(), 10u);
    stepSeconds(0.15);  // a few frames in: the shreds have opened, the confetti flies out
    if (const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR")) {
        EXPECT_TRUE(saveScreenshot(std::string(dir) + "/balloon-burst.png"));
    }
    // The shreds pointer fetched earlier is still used here, 0.15 s after the tap. After the full
    // second below the lists are fetched anew, as the pieces are gone by then.
    EXPECT_GT(shreds[0]->getScale(), 0.3f * popup->getScaleMin());
    EXPECT_GT(shreds[0]->getOpacity(), 0);
    int away = 0;
    // Each comparison adds 0 or 1, so ten means that every piece has moved more than 20 units from
    // the balloon's place.
    for (engine::Sprite* piece : piecesOf(popup, "Confetti.png"))
        away += piece->getPosition().distance(where) > 20;
    EXPECT_EQ(away, 10);
    stepSeconds(1.0);
    EXPECT_TRUE(piecesOf(popup, "Balloon pop.png").empty());
    EXPECT_TRUE(piecesOf(popup, "Confetti.png").empty());
    EXPECT_FALSE(balloon->isVisible()) << "popped stays hidden";
}

}  // namespace
}  // namespace qtest
