// SPDX-License-Identifier: GPL-3.0-or-later
// The chooser's heading in every language: the theme in the language's words and font, inside
// the ribbon at both window sizes; English as it always was.
#include <gtest/gtest.h>

#include <utility>

#include "engine/render/Renderer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Language.h"
#include "game/app/SettingsKeys.h"
#include "game/play/LevelContent.h"
#include "game/popup/RingAlert.h"
#include "tests/game/popup/PopupFixture.h"

namespace {

class ChooserLanguageTest : public qtest::PopupFixture {
  protected:
    void TearDown() override {
        Language::shared().reset();
        PopupFixture::TearDown();
    }
};

TEST_F(ChooserLanguageTest, EveryThemeFitsTheRibbonAndEnglishKeepsItsSize) {
    for (auto [width, height] : {std::pair<int, int>{1024, 768}, {640, 480}}) {
        useWindowSize(width, height);
        for (const std::string& code : Language::codes()) {
            ASSERT_TRUE(Language::shared().use(code));
            for (int level = 1; level <= LevelContent::kLevelCount; ++level) {
                const std::string theme = LevelContent::row(level)->theme;
                engine::UserDefault::shared().setStringForKey(SettingsKey::LevelNAme, theme);
                showHost();
                RingAlert* popup = openPopup(level);
                ASSERT_NE(popup, nullptr);
                engine::LabelTTF* heading = popup->getLevelNameLabel();
                ASSERT_NE(heading, nullptr);
                EXPECT_EQ(heading->getString(), Language::shared().theme(theme));
                EXPECT_TRUE(heading->fitsBox()) << code << " " << width << ": " << theme;
                if (code == "en") {
                    EXPECT_EQ(heading->getFontSize(), 50) << theme;
                    EXPECT_EQ(heading->getDrawnString(), theme);
                }
                EXPECT_EQ(
                    renderer()->countMissingGlyphs(
                        heading->getString(),
                        engine::FileUtils::shared().fullPathForFont(heading->getFontName()), 50),
                    0)
                    << code << ": " << heading->getString();
            }
        }
    }
}

}  // namespace
