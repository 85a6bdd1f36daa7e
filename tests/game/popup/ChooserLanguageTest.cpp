// SPDX-License-Identifier: GPL-3.0-or-later
// The chooser's words in every language: the theme in the ribbon, the three ways' names and
// "Choose a game", in the language's words and font, inside their boxes at both window sizes;
// English as it always was. Arabic reads right to left, and so does its chooser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/play/LevelContent.h"
#include "game/popup/GameChooser.h"
#include "game/popup/RingAlert.h"
#include "tests/game/popup/PopupFixture.h"
#include "tests/support/WindowBox.h"

namespace {

const char* const kWayWords[3] = {"Pictures", "Shadows", "Reading"};

class ChooserLanguageTest : public qtest::PopupFixture {
  protected:
    void TearDown() override {
        Language::shared().reset();
        PopupFixture::TearDown();
    }
    int missingGlyphs(const engine::LabelTTF* label) {
        return renderer()->countMissingGlyphs(
            label->getString(), engine::FileUtils::shared().fullPathForFont(label->getFontName()),
            label->getFontSize());
    }
    // The language's pictures, not those of the one before (as the settings' "Done" does).
    void useLanguage(const std::string& code) {
        ASSERT_TRUE(Language::shared().use(code));
        engine::TextureCache::shared().removeAllTextures();
    }
    std::string outputPath(const std::string& name) const {
        const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
        return (dir && *dir ? std::string(dir) + "/" : writableDir()) + name;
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

// The ways' names over their boxes and "Choose a game" under the ribbon: each inside its box
// and on the picture, the three apart, no glyph missing; English at the picture's sizes.
TEST_F(ChooserLanguageTest, EveryWordOfTheChooserFitsItsBoxWithEveryGlyph) {
    for (auto [width, height] : {std::pair<int, int>{1024, 768}, {640, 480}}) {
        useWindowSize(width, height);
        for (const std::string& code : Language::codes()) {
            SCOPED_TRACE(code + " at " + std::to_string(width));
            ASSERT_TRUE(Language::shared().use(code));
            showHost();
            RingAlert* popup = openPopup(1);
            ASSERT_NE(popup, nullptr);
            GameChooser* chooser = popup->getChooser();
            ASSERT_NE(chooser, nullptr);
            const engine::Rect picture = qtest::windowBox(popup->getBackdrop());
            std::vector<engine::Rect> ways;
            for (int k = 1; k <= 3; ++k) {
                engine::LabelTTF* heading = chooser->getWayHeading(k);
                ASSERT_NE(heading, nullptr);
                EXPECT_EQ(heading->getString(), Language::shared().word(kWayWords[k - 1]));
                EXPECT_TRUE(heading->fitsBox()) << heading->getString();
                EXPECT_EQ(missingGlyphs(heading), 0) << heading->getString();
                ways.push_back(qtest::windowBox(heading));
                EXPECT_TRUE(picture.containsPoint(ways.back().origin) &&
                            picture.containsPoint(
                                engine::Vec2(ways.back().getMaxX(), ways.back().getMaxY())));
                if (code == "en") {
                    EXPECT_EQ(heading->getFontSize(), 30);
                    EXPECT_EQ(heading->getDrawnString(), kWayWords[k - 1]);
                }
            }
            // In reading order, each name ends before the next begins.
            const bool rtl = code == "ar";
            for (int k = 0; k < 2; ++k) {
                const engine::Rect& first = ways[size_t(k)];
                const engine::Rect& next = ways[size_t(k + 1)];
                EXPECT_LT(rtl ? next.getMaxX() : first.getMaxX(),
                          rtl ? first.getMinX() : next.getMinX())
                    << kWayWords[k];
            }
            engine::LabelTTF* choose = chooser->getChooseHeading();
            ASSERT_NE(choose, nullptr);
            EXPECT_EQ(choose->getString(), Language::shared().word("Choose a game"));
            EXPECT_TRUE(choose->fitsBox()) << choose->getString();
            EXPECT_EQ(missingGlyphs(choose), 0) << choose->getString();
            if (code == "en") {
                EXPECT_EQ(choose->getFontSize(), 26);
                EXPECT_EQ(choose->getDrawnString(), "Choose a game");
            }
        }
    }
}

// Arabic reads right to left: pictures on the right and reading on the left, with their
// names, stars (the first lit one on the right) and trays; the close button on the left; the
// pictures' boxes swing about their other corners. English keeps its sides.
TEST_F(ChooserLanguageTest, ArabicMirrorsTheThreeWaysAndEnglishKeepsItsOrder) {
    createDatabase();
    setStar(1, 1, 1);
    setStar(1, 3, 3);
    for (const std::string code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        showHost();
        RingAlert* popup = openPopup(1);
        ASSERT_NE(popup, nullptr);
        GameChooser* chooser = popup->getChooser();
        const bool rtl = code == "ar";
        EXPECT_EQ(chooser->isMirrored(), rtl);
        const float cx = windowSize().width / 2;
        const float side = rtl ? -1.0f : 1.0f;
        EXPECT_NEAR(centreOf(chooser->getWayHeading(1)).x, cx - side * 169, 0.01);
        EXPECT_NEAR(centreOf(chooser->getWayHeading(3)).x, cx + side * 137, 0.01);
        EXPECT_NEAR(centreOf(chooser->getStar(1, 1)).x, cx - side * 209, 0.01);
        EXPECT_NEAR(centreOf(chooser->getStar(3, 3)).x, cx + side * 175, 0.01);
        EXPECT_NEAR(centreOf(chooser->getCloseItem()).x, cx + side * 242, 0.01);
        EXPECT_NEAR(chooser->getReadingBox(1)->getPositionX(), cx + side * 111, 0.01);
        EXPECT_EQ(chooser->getPicturesBox(1)->getAnchorPoint(), engine::Vec2(rtl ? 1 : 0, 0));
        EXPECT_FLOAT_EQ(chooser->getPicturesBox(1)->getRotation(), side * -15);
        stepFrames(24);  // half the first swing
        EXPECT_NEAR(chooser->getPicturesBox(1)->getRotation(), side * 15, 0.01);
        EXPECT_EQ(chooser->getShadowsBox(1)->getPositionY(), 359);

        // As seen: the first pictures star is lit (yellow) on the pictures' side, the reading
        // stars (cyan) on the other, and the trays under them in their own colours.
        setDrawing(true);
        stepFrames(30);
        ASSERT_TRUE(saveScreenshot(outputPath("chooser-order-" + code + ".png")));
        uint8_t yellow[4] = {}, cyan[4] = {}, pictureTray[4] = {};
        const engine::Vec2 first = centreOf(chooser->getStar(1, 1));
        const engine::Vec2 reading = centreOf(chooser->getStar(3, 2));
        ASSERT_TRUE(pixelAt(int(first.x), int(first.y), yellow));
        ASSERT_TRUE(pixelAt(int(reading.x), int(reading.y), cyan));
        EXPECT_TRUE(yellow[0] > 200 && yellow[1] > 140 && yellow[2] < 120)
            << int(yellow[0]) << "," << int(yellow[1]) << "," << int(yellow[2]);
        EXPECT_TRUE(cyan[2] > 180 && cyan[0] < 140)
            << int(cyan[0]) << "," << int(cyan[1]) << "," << int(cyan[2]);
        // The pictures' tray (pale yellow rim) 70 units out from its middle star.
        const engine::Vec2 middle = centreOf(chooser->getStar(1, 2));
        ASSERT_TRUE(pixelAt(int(middle.x - side * 73), int(middle.y), pictureTray));
        EXPECT_TRUE(pictureTray[0] > 200 && pictureTray[2] < pictureTray[1])
            << int(pictureTray[0]) << "," << int(pictureTray[1]) << "," << int(pictureTray[2]);
        setDrawing(false);
    }
}

// Pictures to look at (docs/screenshots): the title and the chooser over level select in the
// three scripts that are not Latin, the words drawn, none missing.
TEST_F(ChooserLanguageTest, TitleAndChooserInArabicHindiAndChinese) {
    createDatabase();
    setStar(1, 1, 3);
    setStar(1, 2, 2);
    for (const std::string code : {"ar", "hi", "zh-Hans"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        SceneManager::goMainMenu();
        stepFrames(1);
        MainMenu* title = findFirst<MainMenu>();
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->getTitleWords(), nullptr);
        EXPECT_EQ(title->getTitleWords()->getString(), Language::shared().word("Seek & Find"));
        ASSERT_TRUE(saveScreenshot(outputPath("title-" + code + ".png")));

        SceneManager::goLevelSelect();
        stepFrames(1);
        auto* select = findFirst<LevelSelect>();
        ASSERT_NE(select, nullptr);
        stepSeconds(1.6);
        tap(centreOf(select->getLevelButton(1)));
        auto* popup = dynamic_cast<RingAlert*>(select->getChildByTag(kPopupTag));
        ASSERT_NE(popup, nullptr);
        stepSeconds(1.2);
        ASSERT_TRUE(saveScreenshot(outputPath("chooser-" + code + ".png")));
        EXPECT_EQ(popup->getChooser()->getWayHeading(3)->getString(),
                  Language::shared().word("Reading"));
    }
}

}  // namespace
