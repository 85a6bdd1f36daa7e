// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve languages: their texts files, the choice of one, what is drawn (no missing glyph,
// every name inside its box at two window sizes) and what is spoken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Language.h"
#include "game/app/SettingsKeys.h"
#include "game/app/Speech.h"
#include "game/play/LevelContent.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/HostRecorder.h"
#include "tests/support/WindowBox.h"

namespace {

// The English words of the table: what every texts file translates.
std::set<std::string> tableNames() {
    // A set, because an object may appear in several levels and needs only one translation. Levels
    // count from 1.
    std::set<std::string> names;
    for (int level = 1; level <= LevelContent::kLevelCount; ++level) {
        for (const LevelObject& object : LevelContent::row(level)->objects)
            names.insert(LevelContent::displayName(object.name));
    }
    return names;
}

// Gathers what can be drawn: the language's own name and the translations from its three tables.
// The keys are left out, as they only serve for lookup.
std::vector<std::string> allTexts(const LanguageTexts& texts) {
    std::vector<std::string> out = {texts.getName()};
    for (const auto* table : {&texts.getWords(), &texts.getThemes(), &texts.getObjects()}) {
        for (const auto& entry : *table) out.push_back(entry.second);
    }
    return out;
}

// Adds to the play fixture what a change of language needs: putting the shared state back,
// planting a raw choice file and comparing boxes in the window.
class LanguageTest : public qtest::PlayFixture {
  protected:
    void TearDown() override {
        // The host recorders are locals of the test bodies and are gone by now, so the shared
        // pointer must be cleared before anything can call through it. The language is shared as
        // well and would otherwise leak into the next test.
        HostServices::set(nullptr);
        Language::shared().reset();
        PlayFixture::TearDown();
    }
    // Writes the bytes as they are, zero bytes included, which lets a test plant content that
    // storeChoice would refuse. The temporary stream closes at the end of the statement, so the
    // file is complete when the next line reads it.
    void writeChoice(const std::string& content) {
        std::ofstream(writableDir() + Language::kChoiceFile, std::ios::binary) << content;
    }
    // Whether inner (a node's content) lies inside outer's content, both in window space.
    static bool inside(const engine::Node* inner, const engine::Node* outer) {
        // Both boxes are brought into window space first, as the two nodes may have different
        // parents and scales. Half a unit of slack on each side absorbs rounding.
        const engine::Rect a = qtest::windowBox(inner), b = qtest::windowBox(outer);
        return a.getMinX() >= b.getMinX() - 0.5f && a.getMaxX() <= b.getMaxX() + 0.5f &&
               a.getMinY() >= b.getMinY() - 0.5f && a.getMaxY() <= b.getMaxY() + 0.5f;
    }
};

TEST(LanguageLocale, SystemLocalesMatchTheGamesLanguages) {
    // Encoding and modifier are dropped, so "fr_CA.utf8@euro" gives "fr". The region mostly does
    // not matter: any Portuguese here gives "pt-BR". Chinese is the exception, as Taiwan and the
    // traditional script match nothing rather than the simplified texts. An empty result means no
    // match, and the caller goes on to its next candidate.
    const std::pair<const char*, const char*> cases[] = {
        {"es_ES.UTF-8", "es"},
        {"es_MX", "es"},
        {"fr_CA.utf8@euro", "fr"},
        {"de", "de"},
        {"pt_PT.UTF-8", "pt-BR"},
        {"pt-BR", "pt-BR"},
        {"it_IT", "it"},
        {"nl_BE", "nl"},
        {"pl_PL.UTF-8", "pl"},
        {"tr_TR", "tr"},
        {"hi_IN", "hi"},
        {"ar_EG.UTF-8", "ar"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh-Hans-SG", "zh-Hans"},
        {"zh_TW", ""},
        {"zh-Hant", ""},
        {"en_GB.UTF-8", "en"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"ja_JP", ""},
        {"", ""},
        {"../../etc", ""},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(Language::matchLocale(locale), code) << locale;
}

TEST_F(LanguageTest, EveryTextsFileHasEveryNameThemeAndWord) {
    const std::set<std::string> names = tableNames();
    // Pins the number of distinct names, so a changed table is noticed here before the
    // per-language checks run on it.
    ASSERT_EQ(names.size(), 119u);
    LanguageTexts english;
    ASSERT_TRUE(english.load("en"));
    ASSERT_EQ(english.getThemes().size(), 12u);
    // English goes through the same checks as the translations.
    for (const std::string& code : Language::codes()) {
        LanguageTexts texts;
        ASSERT_TRUE(texts.load(code)) << code;
        EXPECT_EQ(texts.getCode(), code);
        EXPECT_FALSE(texts.getName().empty()) << code;
        EXPECT_FALSE(texts.getSpeechTag().empty()) << code;
        for (const std::string& name : names) {
            // An entry that is present but empty counts as missing too, since it would draw a
            // blank label.
            auto found = texts.getObjects().find(name);
            EXPECT_TRUE(found != texts.getObjects().end() && !found->second.empty())
                << code << ": " << name;
        }
        for (int level = 1; level <= LevelContent::kLevelCount; ++level) {
            const std::string theme = LevelContent::row(level)->theme;
            EXPECT_TRUE(texts.getThemes().count(theme)) << code << ": " << theme;
        }
        // The English file is the reference for the interface words, as no table in the code lists
        // them. The check runs one way: an extra word in a translation is not reported.
        for (const auto& word : english.getWords())
            EXPECT_TRUE(texts.getWords().count(word.first)) << code << ": " << word.first;
    }
}

TEST_F(LanguageTest, NoTextOfAnyLanguageMissesAGlyph) {
    for (const std::string& code : Language::codes()) {
        ASSERT_TRUE(Language::shared().use(code)) << code;
        const LanguageTexts& texts = Language::shared().getTexts();
        LanguageTexts english;
        // For English the comma expression loads the file into the local object and then yields
        // that object; other languages use the shared texts. Either way checked is a reference, so
        // english has to be declared outside the expression to outlive it.
        const LanguageTexts& checked = code == "en" ? (english.load("en"), english) : texts;
        for (const char* gameFont : {"SWEETASCANDY.TTF", "AmericanTypewriter-Bold"}) {
            // The game's font name is first mapped to the font this language uses and then to a
            // file. Both fonts are tried, as a text may be drawn in either.
            const std::string font =
                engine::FileUtils::shared().fullPathForFont(Language::shared().font(gameFont));
            ASSERT_FALSE(font.empty()) << code << " " << gameFont;
            // Taken by value because the marks are cut out of it below.
            for (std::string text : allTexts(checked)) {
                // A template's marks ("{1}") are replaced before it is drawn.
                for (const char* mark : {"{1}", "{2}"}) {
                    // Removes every occurrence, three characters at a time, the length of "{1}".
                    // Each round shortens the text, so the loop ends.
                    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, 3);
                }
                EXPECT_EQ(renderer()->countMissingGlyphs(text, font, 21), 0)
                    << code << ": \"" << text << "\" in " << font;
            }
        }
    }
}

TEST_F(LanguageTest, AGlyphTheFontLacksIsCounted) {
    // The fixture that shows the check is real: Latin fonts have no Arabic or Han.
    const std::string latin = engine::FileUtils::shared().fullPathForFont("SWEETASCANDY.TTF");
    // An accented letter is no obstacle to the Latin font, so a zero here shows that the check
    // does not simply count everything outside plain ASCII.
    EXPECT_EQ(renderer()->countMissingGlyphs("Bär", latin, 21), 0);
    // Counted by character and not by byte: the two letters take four bytes in UTF-8.
    EXPECT_EQ(renderer()->countMissingGlyphs("دب", latin, 21), 2);
    // Three characters but two missing: the space is not counted.
    EXPECT_EQ(renderer()->countMissingGlyphs("熊 猫", latin, 21), 2);
}

// Every name of every level in the reading pill and the name bubble, at two window sizes:
// the label drawn (shrunk, or on two lines) lies inside its box.
TEST_F(LanguageTest, EveryNameFitsThePillAndTheBubbleAtBothSizes) {
    for (auto [width, height] : {std::pair<int, int>{1024, 768}, {640, 480}}) {
        // Set before the levels are opened, so each screen is laid out for this size.
        useWindowSize(width, height);
        for (const std::string& code : Language::codes()) {
            ASSERT_TRUE(Language::shared().use(code));
            for (int level = 1; level <= LevelContent::kLevelCount; ++level) {
                // Mode 3 is the one with text in the bar, and so with a pill to measure.
                PlayScreen* screen = openLevel(level, 3);
                ASSERT_NE(screen, nullptr);
                engine::LabelTTF* pill = screen->getSlot(1).barLabel.get();
                engine::LabelTTF* bubbleText = screen->getNameLabel();
                engine::MenuItemImage* bubble = screen->getNameBubble();
                ASSERT_TRUE(pill && bubbleText && bubble);
                // Until a touch the bubble has scale 0, and in the window it would shrink to a
                // point that no text could lie inside.
                bubble->setScale(1);  // shown as after a touch
                // Every name of the level goes through the first pill and the one bubble in turn,
                // whichever names the level happened to deal, so the result does not depend on the
                // seed.
                for (const LevelObject& object : LevelContent::row(level)->objects) {
                    // The theme goes along because a language may have different words for one
                    // English name in different levels, as Italian has for the orange.
                    const std::string name = Language::shared().object(
                        LevelContent::displayName(object.name), LevelContent::row(level)->theme);
                    pill->setString(name);
                    bubbleText->setString(name);
                    // Two independent answers: the label's own claim that it fits, and the boxes
                    // as measured in the window.
                    EXPECT_TRUE(pill->fitsBox() && inside(pill, screen->getBarBox(1)))
                        << code << " " << width << "x" << height << ": \"" << name
                        << "\" in the pill, drawn as \"" << pill->getDrawnString() << "\" at "
                        << pill->getFontSize();
                    EXPECT_TRUE(bubbleText->fitsBox() && inside(bubbleText, bubble))
                        << code << " " << width << "x" << height << ": \"" << name
                        << "\" in the bubble at " << bubbleText->getFontSize();
                }
            }
        }
    }
}

TEST_F(LanguageTest, AnEnglishNameIsDrawnAsAlways) {
    PlayScreen* screen = openLevel(4, 3);
    engine::LabelTTF* pill = screen->getSlot(1).barLabel.get();
    ASSERT_NE(pill, nullptr);
    // Every English name keeps the size and the one line it always had, pill and bubble alike.
    engine::LabelTTF* bubble = screen->getNameLabel();
    ASSERT_NE(bubble, nullptr);
    // One screen serves the whole table: the labels refit as soon as a string is set, so size and
    // drawn text can be read without stepping a frame.
    for (int level = 1; level <= LevelContent::kLevelCount; ++level) {
        for (const LevelObject& object : LevelContent::row(level)->objects) {
            const std::string name = LevelContent::displayName(object.name);
            pill->setString(name);
            bubble->setString(name);
            EXPECT_EQ(pill->getFontSize(), 21) << name;
            EXPECT_EQ(pill->getDrawnString(), name);
            // Compared exactly: these are the sizes from before any shrinking, and 25.5 has an
            // exact floating-point value.
            EXPECT_EQ(bubble->getFontSize(), 25.5f) << name;
            EXPECT_EQ(bubble->getDrawnString(), name);
        }
    }
    // A text too long for the pill is made smaller, then put on two lines.
    pill->setString("A parallelogram next to a heptagon and a cat");
    EXPECT_LT(pill->getFontSize(), 21);
    // The line break shows in the drawn string only when one line was not enough even at the
    // smaller size. The text has to end up inside the box after both measures.
    EXPECT_NE(pill->getDrawnString().find('\n'), std::string::npos)
        << pill->getFontSize() << " " << pill->getContentSize().width;
    EXPECT_TRUE(pill->fitsBox());
}

TEST_F(LanguageTest, TheLocalePicksTheStoredChoiceOverridesItAndTheRequestBoth) {
    // The locales are tried in order: "C" matches nothing, "de_DE.UTF-8" gives "de", and the
    // French one is never reached.
    EXPECT_EQ(Language::shared().choose("", {"C", "de_DE.UTF-8", "fr_FR"}), "de");
    // When no locale matches, or there is none at all, English is the fallback.
    EXPECT_EQ(Language::shared().choose("", {"ja_JP", "xx"}), "en");
    EXPECT_EQ(Language::shared().choose("", {}), "en");
    // From here on a stored choice exists, so the remaining calls test it against the locale and
    // the request.
    ASSERT_TRUE(Language::storeChoice("tr"));
    EXPECT_EQ(Language::shared().choose("", {"de_DE.UTF-8"}), "tr");
    EXPECT_EQ(Language::shared().choose("hi", {"de_DE.UTF-8"}), "hi");
    EXPECT_EQ(Language::shared().choose("zh_CN", {}), "zh-Hans") << "a locale as the request";
    clearLog();
    // An unknown request is logged and then passed over. The next in rank is the stored "tr",
    // which is why the Spanish locale does not win.
    EXPECT_EQ(Language::shared().choose("klingon", {"es_ES"}), "tr");
    EXPECT_TRUE(logContains("\"klingon\" is not one of the game's languages"));
    // Only a code of the game's own languages may be stored; other text is refused with false.
    EXPECT_FALSE(Language::storeChoice("../x"));
}

TEST_F(LanguageTest, ADamagedChoiceFileFallsBackWithOneLogLine) {
    // The length 10 is given because the text holds a zero byte; without it the string would end
    // after the first two bytes. The others are an unknown code, an empty file and one far longer
    // than any code.
    for (const std::string& damaged : {std::string("\xff\xfe\x00garbage", 10), std::string("xx\n"),
                                       std::string(""), std::string(1000, 'e')}) {
        writeChoice(damaged);
        clearLog();
        // The damaged file must not stop the choice: it goes on to the locale, as though nothing
        // had been stored.
        EXPECT_EQ(Language::shared().choose("", {"pl_PL"}), "pl");
        int lines = 0;
        // Each matching line adds one. Exactly one is wanted: silence would hide the damage, and
        // repeats would flood the log.
        for (const std::string& line : logLines())
            lines += line.find("language:") != std::string::npos;
        EXPECT_EQ(lines, 1) << "one line for " << damaged.size() << " bytes";
    }
}

TEST_F(LanguageTest, AnotherLanguageFindsItsOwnPicturesFirstAndEnglishNone) {
    // Taken before any other language is in use, as the path to compare with at the end.
    const std::string english = engine::FileUtils::shared().fullPathForFilename("PG_2_L_1.png");
    ASSERT_TRUE(Language::shared().use("es"));
    const std::string spanish = engine::FileUtils::shared().fullPathForFilename("PG_2_L_1.png");
    EXPECT_NE(spanish.find("lang/es/"), std::string::npos) << spanish;
    // Checks only that the picture is still found, whichever folder it comes from.
    EXPECT_NE(engine::FileUtils::shared().fullPathForFilename("Cat.png").find("/Cat.png"),
              std::string::npos);
    Language::shared().use("en");
    // Returning to English must take the Spanish folder out of the search again, so the very same
    // path comes back.
    EXPECT_EQ(engine::FileUtils::shared().fullPathForFilename("PG_2_L_1.png"), english);
    EXPECT_EQ(english.find("lang/"), std::string::npos);
}

TEST_F(LanguageTest, ATouchAsksTheHostsVoiceForTheNameInTheChosenLanguage) {
    std::vector<std::string> said;
    // Stands in for the platform: it claims to have a voice and passes each request on to said,
    // which is declared first and so outlives it.
    qtest::HostRecorder host;
    host.setSpeaks(true);
    host.setCallback([&said](const std::string& request) { said.push_back(request); });
    HostServices::set(&host);
    engine::UserDefault::shared().setBoolForKey(SettingsKey::SpellingCheck, true);
    // The second value is what must follow the word in the request: a speech tag in brackets,
    // which can be fuller than the game's code ("es" is spoken as es-ES, "zh-Hans" as zh-CN).
    // English sends the bare word.
    for (auto [code, tag] : {std::pair<const char*, const char*>{"es", " [es-ES]"},
                             {"ar", " [ar]"},
                             {"zh-Hans", " [zh-CN]"},
                             {"en", ""}}) {
        ASSERT_TRUE(Language::shared().use(code));
        PlayScreen* screen = openLevel(5, 1);
        // Emptied after the level has opened, so only the touch's own request remains.
        said.clear();
        tap(slotCentre(2));
        const std::string name = screen->getObjectNames()[1];
        const std::string word =
            Language::shared().object(LevelContent::displayName(name), "Fruits");
        // The whole list is compared, so a second request would fail as surely as a wrong word.
        EXPECT_EQ(said, std::vector<std::string>{"speak " + word + tag}) << code;
        EXPECT_EQ(audio().count("playEffect", LevelContent::spokenName(name)), 0)
            << "the host spoke: no recording as well";
    }
}

TEST_F(LanguageTest, WithoutADeviceVoiceTheLanguagesOwnRecordingPlays) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::SpellingCheck, true);
    qtest::HostRecorder host;  // a host without a voice
    HostServices::set(&host);
    ASSERT_TRUE(Language::shared().use("hi"));
    PlayScreen* screen = openLevel(1, 1);
    tap(slotCentre(1));
    // The recording keeps its English file name in every language; only the folder tells them
    // apart.
    const std::string file = "lang/hi/" + LevelContent::spokenName(screen->getObjectNames()[0]);
    EXPECT_EQ(audio().count("playEffect", file), 1) << file;

    // Two words for one name: the Fruits level's orange has its own recording in Italian.
    ASSERT_TRUE(Language::shared().use("it"));
    EXPECT_EQ(Speech::recordingFor(5, "Orange"), "Say_Fruits_Orange.mp3");
    // Level 3 has no special word for the orange, so it gets the ordinary recording. The choice
    // depends on the level as well as on the name.
    EXPECT_EQ(Speech::recordingFor(3, "Orange"), "Say_Orange.mp3");
    Language::shared().use("en");
    EXPECT_EQ(Speech::recordingFor(5, "Orange"), "Say_Orange.mp3");
    // No host at all now, as opposed to a host without a voice: the game must fall back to its
    // recordings in both cases.
    HostServices::set(nullptr);
    screen = openLevel(1, 1);
    const std::string englishFile = LevelContent::spokenName(screen->getObjectNames()[0]);
    // Both counts are taken before the tap because the sounds of the Hindi round are still
    // recorded. Afterwards the first must be one higher and the second unchanged, which shows that
    // the file played was not the Hindi one.
    const int all = audio().count("playEffect", "/" + englishFile);
    const int hindi = audio().count("playEffect", "lang/hi/" + englishFile);
    tap(slotCentre(1));
    EXPECT_EQ(audio().count("playEffect", "/" + englishFile), all + 1);
    EXPECT_EQ(audio().count("playEffect", "lang/hi/" + englishFile), hindi) << "the game's own";
}

}  // namespace

namespace {

// Reading mode with the name bubble up, in the three scripts that are not Latin. The pictures
// go to the test's folder, or to $QUENNET_SCREENSHOT_DIR (docs/screenshots are made so).
TEST_F(LanguageTest, ReadingModeScreenshotsInArabicHindiAndChinese) {
    const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
    // An unset or empty variable both lead to the test's own folder.
    const std::string folder = dir && *dir ? std::string(dir) + "/" : writableDir();
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    // Each entry is made into a string so that it can be joined into paths with plus.
    for (const std::string code : {"ar", "hi", "zh-Hans"}) {
        ASSERT_TRUE(Language::shared().use(code));
        // The language's own pictures, not the last one's (as the settings' "Done" does); its
        // letters behind the reading game are its own.
        engine::TextureCache::shared().removeAllTextures();
        EXPECT_NE(engine::FileUtils::shared()
                      .fullPathForFilename("Reading recognition.jpg")
                      .find("lang/" + code + "/"),
                  std::string::npos);
        drawFrames(true);
        PlayScreen* screen = openLevel(4, 3);
        ASSERT_NE(screen, nullptr);
        tap(slotCentre(2));
        stepSeconds(0.6);  // the bubble has grown
        const std::string path = folder + "reading-" + code + ".png";
        ASSERT_TRUE(saveScreenshot(path)) << path;
        // Ink in the first pill: black text drawn on its light box.
        const engine::Rect pill = qtest::windowBox(screen->getSlot(1).barLabel.get());
        int dark = 0;
        // Samples every second pixel along the label's middle row; a point that cannot be read is
        // skipped. Dark means red and green both below 80.
        for (int x = int(pill.getMinX()); x < int(pill.getMaxX()); x += 2) {
            uint8_t rgba[4];
            if (pixelAt(x, int(pill.getMidY()), rgba) && rgba[0] < 80 && rgba[1] < 80)
                ++dark;
        }
        // A few dark samples are enough: the check is that some text was drawn in this script, not
        // what it says.
        EXPECT_GT(dark, 3) << code << ": the name is drawn";
    }
}

}  // namespace
