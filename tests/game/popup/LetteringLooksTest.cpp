// SPDX-License-Identifier: GPL-3.0-or-later
// The English words the game now draws look as the lettering on the art did: the chooser's
// three ways and "Choose a game", and the title's "Seek & Find". The art as it was lettered is
// kept in tests/game/popup/lettering/ (cut to the words); the frame drawn by the game is
// compared with it where the words are. SDL_ttf and the art's Pillow place letters a fraction
// of a pixel apart, so a few edge pixels differ; a wrong font, size, colour, outline or place
// differs in many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/SceneManager.h"
#include "tests/game/popup/PopupFixture.h"

namespace {

struct Lettering {
    const char* name;
    bool chooser;         // else the title screen
    const char* picture;  // the lettered art, cut to the words
    float x, y;           // its centre on a 1024 x 768 window
    double mean, share;   // the most the drawn words may differ by
};

class LetteringLooksTest : public qtest::PopupFixture {
  protected:
    std::vector<uint8_t> frame() {
        engine::Director::getInstance()->drawScene();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer()->readPixels(rgba, w, h));
        return rgba;
    }
};

TEST_F(LetteringLooksTest, EnglishWordsLookAsTheLetteredArtDid) {
    const std::string folder =
        std::string(QUENNET_SOURCE_ASSETS) + "/../tests/game/popup/lettering/";
    const Lettering cases[] = {
        // Measured: a mean of 2.5 levels, 2.2 % of the pixels; the art's picture has its
        // colours chosen again too, now that it has no words.
        {"the chooser's words", true, "chooser-words.png", 512, 384 + 142.5f, 3.5, 0.03},
        // Measured: 4.8 levels, 1.5 %; the picture under the words is a JPEG made again.
        {"the title's words", false, "title-words.png", 480, 768 - 433, 6.0, 0.025},
    };
    for (const Lettering& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chooser) {
            createDatabase();
            ASSERT_NE(openPopup(1), nullptr);
        } else {
            SceneManager::goMainMenu();
        }
        stepFrames(1);
        const std::vector<uint8_t> drawn = frame();
        // The art laid over the same place.
        engine::Sprite* art = engine::Sprite::create(folder + c.picture);
        ASSERT_NE(art, nullptr);
        art->setPosition(c.x, c.y);
        runningScene()->addChild(art, 1000);
        const std::vector<uint8_t> lettered = frame();
        ASSERT_EQ(drawn.size(), lettered.size());

        const engine::Size size = art->getContentSize();
        const int x0 = int(c.x - size.width / 2), x1 = int(c.x + size.width / 2);
        const int top = int(768 - (c.y + size.height / 2)),
                  bottom = int(768 - (c.y - size.height / 2));
        long sum = 0, pixels = 0, apart = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t at = (size_t(y) * 1024 + size_t(x)) * 4;
                int most = 0;
                for (int k = 0; k < 3; ++k)
                    most = std::max(most, std::abs(int(drawn[at + k]) - int(lettered[at + k])));
                sum += most;
                apart += most > 32;
                ++pixels;
            }
        }
        const double mean = double(sum) / double(pixels);
        const double share = double(apart) / double(pixels);
        EXPECT_LT(mean, c.mean) << "mean difference";
        EXPECT_LT(share, c.share) << apart << " of " << pixels << " pixels more than 32 levels off";
    }
}

}  // namespace
