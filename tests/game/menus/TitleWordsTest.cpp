// SPDX-License-Identifier: GPL-3.0-or-later
// "Seek & Find" under the game's name: a label in the chosen language, lettered as the title
// picture's art (white inside a purple outline), inside its box at both window sizes with no
// glyph missing; in English at the size and place the picture had it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/storage/FileUtils.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/menus/MainMenu.h"
#include "tests/support/EngineFixture.h"

namespace {

class TitleWordsTest : public qtest::EngineFixture {
  protected:
    void TearDown() override {
        Language::shared().reset();
        EngineFixture::TearDown();
    }
};

TEST_F(TitleWordsTest, EveryLanguageFitsItsBoxWithEveryGlyph) {
    for (auto [width, height] : {std::pair<int, int>{1024, 768}, {640, 480}}) {
        useWindowSize(width, height);
        for (const std::string& code : Language::codes()) {
            SCOPED_TRACE(code + " at " + std::to_string(width));
            ASSERT_TRUE(Language::shared().use(code));
            SceneManager::goMainMenu();
            stepFrames(1);
            MainMenu* title = findFirst<MainMenu>();
            ASSERT_NE(title, nullptr);
            engine::LabelTTF* words = title->getTitleWords();
            ASSERT_NE(words, nullptr);
            EXPECT_EQ(words->getString(), Language::shared().word("Seek & Find"));
            EXPECT_TRUE(words->fitsBox()) << words->getString();
            EXPECT_EQ(renderer()->countMissingGlyphs(
                          words->getString(),
                          engine::FileUtils::shared().fullPathForFont(words->getFontName()),
                          words->getFontSize()),
                      0)
                << words->getString();
            const float scale = float(width) / 1024;
            EXPECT_NEAR(words->getPositionX(), 480 * scale, 0.01);
            EXPECT_NEAR(words->getPositionY(), 336 * scale, 0.01);
            EXPECT_FLOAT_EQ(words->getScale(), scale);
            if (code == "en") {
                EXPECT_EQ(words->getFontSize(), 54);
                EXPECT_EQ(words->getDrawnString(), "Seek & Find");
                EXPECT_EQ(words->getOutline(), 6);
            }
        }
    }
}

}  // namespace
