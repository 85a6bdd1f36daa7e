// SPDX-License-Identifier: GPL-3.0-or-later
// The language entry of the grown-ups' settings: first on the screen, each step stored in the
// choice file, the game in the new language (pictures, words) once "Done" is tapped and the
// host has its files (the browser fetches them then); the title's Grown-ups button in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/storage/FileUtils.h"
#include "game/app/HostServices.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SettingsScreen.h"
#include "tests/support/GameFixture.h"

namespace {

// Works through the real settings screen by tapping its buttons, then compares three things that
// can differ: the value shown, the choice stored in the file and the language the game is running
// in.
class LanguageSettingTest : public qtest::GameFixture {
  protected:
    void TearDown() override {
        // The language is shared by the whole process, so a test that switched it would otherwise
        // hand its language to the next one.
        Language::shared().reset();
        GameFixture::TearDown();
    }
    // The frame lets the scene change happen before the new screen is looked up. The result is
    // null if no settings screen is showing, so callers assert it.
    SettingsScreen* openSettings() {
        SceneManager::goSettings();
        stepFrames(1);
        return findFirst<SettingsScreen>();
    }
    // Returns the file as it is, newline included, which is why the tests expect "es\n". A file
    // that does not exist reads as "".
    std::string storedChoice() const {
        std::ifstream in(writableDir() + Language::kChoiceFile, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
};

TEST_F(LanguageSettingTest, LanguageIsTheFirstEntryAndEachStepIsStored) {
    ASSERT_TRUE(startGame());
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    ASSERT_GT(screen->getEntryCount(), 1);
    EXPECT_EQ(screen->getEntry(0).name, "Language");
    EXPECT_EQ(screen->getShownValue(0), "English");
    tap(centreOf(screen->getStepButton(0, +1)));
    stepFrames(1);
    EXPECT_EQ(storedChoice(), "es\n");
    EXPECT_EQ(screen->getShownValue(0), "Español");
    // From Spanish the first step goes back to English and the second passes the start of the
    // list, coming out at its last language.
    tap(centreOf(screen->getStepButton(0, -1)));
    tap(centreOf(screen->getStepButton(0, -1)));
    stepFrames(1);
    EXPECT_EQ(storedChoice(), "zh-Hans\n") << "the list goes round";
    EXPECT_EQ(screen->getShownValue(0), "简体中文") << "in its own font";
    // Stepping changes the stored choice and the value shown; the running language waits for the
    // Done button.
    EXPECT_EQ(Language::shared().getCode(), "en") << "not before Done";
}

TEST_F(LanguageSettingTest, DoneChangesTheGameToTheChosenLanguage) {
    ASSERT_TRUE(startGame());
    // Kept for comparison: the same file name has to lead to another path once the language has
    // changed.
    const std::string english = engine::FileUtils::shared().fullPathForFilename("PG_2_L_1.png");
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // Arabic is ten steps after English. Adding or reordering languages before it changes this
    // number, and the stored choice checked below will show it.
    for (int i = 0; i < 10; ++i) tap(centreOf(screen->getStepButton(0, +1)));
    stepFrames(1);
    ASSERT_EQ(storedChoice(), "ar\n");
    tap(centreOf(screen->getDoneButton()));
    stepFrames(3);
    EXPECT_EQ(Language::shared().getCode(), "ar");
    EXPECT_NE(engine::FileUtils::shared().fullPathForFilename("PG_2_L_1.png"), english);
    EXPECT_NE(findFirst<MainMenu>(), nullptr);
    // The settings in Arabic: their words and the value in the language's own font.
    screen = openSettings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getEntry(0).name, "اللغة");
    EXPECT_EQ(screen->getShownValue(0), "العربية");
    // A picture of it, for a look ($QUENNET_SCREENSHOT_DIR, else the test's folder).
    const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
    setDrawing(true);
    EXPECT_TRUE(
        saveScreenshot((dir && *dir ? std::string(dir) + "/" : writableDir()) + "settings-ar.png"));
}

// A host that fetches a language's files: its answer comes later, as the browser's does.
class FetchingHost : public HostServices {
  public:
    // Keeps the callback instead of calling it, so the test can look at the game between the
    // request and the answer.
    void fetchLanguage(const std::string& code, LanguageReady ready) override {
        asked.push_back(code);
        pending = std::move(ready);
    }
    // Holds the codes in the order they were asked for, so a wrong or repeated request shows in
    // the comparison.
    std::vector<std::string> asked;
    LanguageReady pending;
};

TEST_F(LanguageSettingTest, DoneWaitsForTheHostsFilesAndKeepsTheLanguageWithoutThem) {
    // The exact log line expected when the fetch fails; it is counted below, once for a failure
    // and not at all for a success.
    const std::string failed = "language: \"es\" could not be fetched, staying in \"en\"";
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "fetched" : "not fetched");
        // Both the running language and the stored choice go back to English, so that one step on
        // the screen leads to Spanish in the second pass too.
        Language::shared().reset();
        ASSERT_TRUE(Language::storeChoice("en"));
        // The first pass starts the game; the second finds it running and restarts it.
        ASSERT_TRUE(app() ? restartGame() : startGame());
        FetchingHost host;
        // The host lives in this pass of the loop, so it must be unregistered before the pass
        // ends, or the game would keep a pointer to a dead object.
        HostServices::set(&host);
        clearLog();
        SettingsScreen* screen = openSettings();
        ASSERT_NE(screen, nullptr);
        tap(centreOf(screen->getStepButton(0, +1)));
        stepFrames(1);
        ASSERT_EQ(storedChoice(), "es\n");
        tap(centreOf(screen->getDoneButton()));
        stepFrames(3);
        EXPECT_EQ(host.asked, std::vector<std::string>{"es"});
        EXPECT_EQ(Language::shared().getCode(), "en") << "nothing switches before the files";
        EXPECT_EQ(findFirst<MainMenu>(), nullptr) << "the settings stay while they come";
        // The callback must have arrived before it can be answered on the next line.
        ASSERT_TRUE(host.pending);
        host.pending(ready);
        stepFrames(3);
        EXPECT_NE(findFirst<MainMenu>(), nullptr);
        EXPECT_EQ(Language::shared().getCode(), ready ? "es" : "en");
        // After a failed fetch the file is expected to go back from "es" to "en", so that the
        // stored choice and the running language agree again.
        EXPECT_EQ(storedChoice(), ready ? "es\n" : "en\n") << "the choice follows what plays";
        int said = 0;
        // The comparison binds tighter than the assignment, so a matching line adds 1 and another
        // adds 0.
        for (const std::string& line : logLines()) said += line == failed;
        EXPECT_EQ(said, ready ? 0 : 1);
        HostServices::set(nullptr);
    }
}

// The title's Grown-ups button: its word in each language, inside its face; English as ever.
TEST_F(LanguageSettingTest, TheTitlesGrownUpsButtonReadsInTheLanguageAndFitsItsFace) {
    for (auto [width, height] : {std::pair<int, int>{1024, 768}, {640, 480}}) {
        // Set before the game starts or restarts, so the title is laid out for this size.
        useWindowSize(width, height);
        ASSERT_TRUE(app() ? restartGame() : startGame());
        for (const std::string& code : Language::codes()) {
            SCOPED_TRACE(code + " at " + std::to_string(width));
            // Switches the language directly, without the settings screen or a host. The title is
            // then entered again so that it is built with the new words.
            ASSERT_TRUE(Language::shared().use(code));
            SceneManager::goMainMenu();
            stepFrames(1);
            MainMenu* title = findFirst<MainMenu>();
            ASSERT_NE(title, nullptr);
            ASSERT_NE(title->getGrownUpsItem(), nullptr);
            engine::Node* face = title->getGrownUpsItem()->getNormalImage();
            ASSERT_NE(face, nullptr);
            engine::LabelTTF* label = nullptr;
            // Looks through the direct children of the face for its text label; if there were
            // several, the last would be taken.
            for (engine::Node* child : face->getChildren()) {
                if (auto* found = dynamic_cast<engine::LabelTTF*>(child))
                    label = found;
            }
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), Language::shared().word("Grown-ups"));
            EXPECT_TRUE(label->fitsBox()) << label->getDrawnString();
            // The smaller ratio decides. At 640 by 480 both are 0.625, so the English word is
            // expected at 26 * 0.625 = 16.25.
            const float scale = std::min(float(width) / 1024, float(height) / 768);
            if (code == "en") {
                EXPECT_EQ(label->getString(), "Grown-ups");
                EXPECT_EQ(label->getDrawnString(), "Grown-ups") << "on one line";
                EXPECT_FLOAT_EQ(label->getFontSize(), 26 * scale) << "its own size";
            } else {
                EXPECT_NE(label->getString(), "Grown-ups") << "a word of its own";
            }
        }
        Language::shared().reset();
    }
}

// Arabic reads right to left, and so do the rows: the name on the right, then the value, "+"
// where the row ends on the left. English rows read from the left as before.
TEST_F(LanguageSettingTest, ArabicRowsReadFromTheRight) {
    ASSERT_TRUE(startGame());
    for (const std::string code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Language::shared().use(code));
        SettingsScreen* screen = openSettings();
        ASSERT_NE(screen, nullptr);
        const bool rtl = code == "ar";
        for (int i = 0; i < screen->getEntryCount(); ++i) {
            engine::LabelTTF* name = screen->getNameLabel(i);
            ASSERT_NE(name, nullptr);
            // The name is measured by its box because its length varies with the language and the
            // outer edge has to line up; the value and the buttons are compared by position.
            const engine::Rect named = name->getBoundingBox();
            const float value = screen->getValueLabel(i)->getPositionX();
            const float minus = screen->getStepButton(i, -1)->getPositionX();
            const float plus = screen->getStepButton(i, +1)->getPositionX();
            if (rtl) {
                // The mirror image of the English margin in a window 1024 wide: 1024 - 110 = 914.
                EXPECT_NEAR(named.getMaxX(), 914, 0.01) << i;
                // The name must end at least 32 units short of the "-" button's position, so long
                // words do not run into it. The English branch checks the same from the other
                // side.
                EXPECT_LT(minus + 32, named.getMinX()) << i;
                EXPECT_TRUE(plus < value && value < minus) << i;
            } else {
                EXPECT_NEAR(named.getMinX(), 110, 0.01) << i;
                EXPECT_LT(named.getMaxX(), minus - 32) << i;
                EXPECT_TRUE(minus < value && value < plus) << i;
            }
        }
    }
}

}  // namespace
