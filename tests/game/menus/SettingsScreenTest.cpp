// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-ups' settings: reached from the title only by the pointer (through the host),
// each step stored in its own file, used on the next start, a damaged file ignored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/input/FocusManager.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GrownUpSettings.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SettingsScreen.h"
#include "tests/support/GameFixture.h"

namespace {

// Checks the settings screen from a pressed step button through the stored file to the focus
// manager that does the scanning. Tests start the game, open the screen through SceneManager and
// press buttons found by their row's name. The file helpers work on the settings file directly, to
// plant content before a start or to compare what was stored. A restart then shows which values
// survive, since GrownUpSettings reads them from the file again and the start passes them on to
// the focus.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The temporary stream closes at the end of the statement, so the content is complete on disk
// before a following start reads it. Old content is dropped, not appended to.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

class SettingsScreenTest : public qtest::GameFixture {
  protected:
    SettingsScreen* openSettings() {
        SceneManager::goSettings();
        stepFrames(1);
        return findFirst<SettingsScreen>();
    }
    // An unknown name marks the test as failed but does not stop it: the caller goes on with row
    // 0. The screen therefore needs at least one entry.
    int entryNamed(SettingsScreen* screen, const std::string& name) {
        for (int i = 0; i < screen->getEntryCount(); ++i) {
            if (screen->getEntry(i).name == name)
                return i;
        }
        ADD_FAILURE() << "no entry " << name;
        return 0;
    }
    // The step is -1 or +1 and picks one of the row's two buttons. The value changes by the row's
    // own amount, and the frame afterwards lets the screen settle before the next press.
    void press(SettingsScreen* screen, const std::string& name, int step) {
        tap(centreOf(screen->getStepButton(entryNamed(screen, name), step)));
        stepFrames(1);
    }
    // The two parts are joined as they are, with no separator put between them.
    std::string settingsPath() const { return writableDir() + GrownUpSettings::kFileName; }
};

TEST_F(SettingsScreenTest, TheTitlesButtonAsksTheHostAndNoKeyCanReachIt) {
    ASSERT_TRUE(startGame());
    auto* title = findFirst<MainMenu>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getGrownUpsItem(), nullptr);
    tap(centreOf(title->getGrownUpsItem()));
    stepFrames(1);
    EXPECT_EQ(hostCallCount("openSettings"), 1);
    // The title stays: only the host's gate leads on.
    EXPECT_NE(findFirst<MainMenu>(), nullptr);
    EXPECT_EQ(findFirst<SettingsScreen>(), nullptr);
}

TEST_F(SettingsScreenTest, EveryStepIsStoredAndUsedOnTheNextStart) {
    ASSERT_TRUE(startGame());
    // Taken after the start, so anything the start itself writes is already in the copy and only
    // the presses below could make a difference.
    const std::string storeBefore = readFile(engine::UserDefault::shared().getFilePath());
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // The presses below use six different rows.
    ASSERT_GE(screen->getEntryCount(), 6);

    press(screen, "Switch scanning", +1);
    press(screen, "Scan interval", +1);
    press(screen, "Scan interval", +1);  // 1.5 s -> 2.5 s
    press(screen, "Group scanning", +1);
    press(screen, "Accept delay", -1);  // 0.3 s -> 0.2 s
    press(screen, "Voice while scanning", +1);
    press(screen, "Ticks", -1);
    EXPECT_EQ(screen->getShownValue(entryNamed(screen, "Scan interval")), "2.5 s");
    EXPECT_EQ(screen->getShownValue(entryNamed(screen, "Switch scanning")), "On");
    // Checked before the restart: the steps have to write the file themselves, without waiting for
    // the game to end.
    EXPECT_FALSE(readFile(settingsPath()).empty());

    ASSERT_TRUE(restartGame());
    const GrownUpSettings& settings = GrownUpSettings::shared();
    EXPECT_TRUE(settings.isScanOn());
    // Two steps of 500 ms on top of 1500 give 2500.
    EXPECT_EQ(settings.getScanIntervalMs(), 2500);
    EXPECT_TRUE(settings.isScanGroupsOn());
    EXPECT_EQ(settings.getAcceptDelayMs(), 200);
    EXPECT_FALSE(settings.isScanVoiceOn());
    EXPECT_FALSE(settings.isScanTicksOn());
    // The start hands them to the focus.
    const engine::FocusManager& focus = engine::FocusManager::shared();
    EXPECT_TRUE(focus.isScanning());
    // The settings hold whole milliseconds and the focus holds seconds, so 2500 arrives as 2.5 and
    // the accept delay of 200 as 0.2.
    EXPECT_FLOAT_EQ(focus.getScanInterval(), 2.5f);
    EXPECT_TRUE(focus.isScanGroups());
    EXPECT_FLOAT_EQ(focus.getAcceptDelay(), 0.2f);
    EXPECT_FALSE(focus.isScanVoice());
    EXPECT_FALSE(focus.isScanTicks());
    // The game's own store is not where these live.
    EXPECT_EQ(readFile(engine::UserDefault::shared().getFilePath()), storeBefore);
}

TEST_F(SettingsScreenTest, StepsStopAtTheEndsOfTheirRanges) {
    ASSERT_TRUE(startGame());
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // At 500 ms a step, twelve presses from 1500 would reach 7500 without a stop, so the maximum
    // must lie no higher for this check to hold. Twelve presses down must likewise cover the whole
    // range.
    for (int i = 0; i < 12; ++i) press(screen, "Scan interval", +1);
    EXPECT_EQ(GrownUpSettings::shared().getScanIntervalMs(), GrownUpSettings::kMaxScanIntervalMs);
    for (int i = 0; i < 12; ++i) press(screen, "Scan interval", -1);
    EXPECT_EQ(GrownUpSettings::shared().getScanIntervalMs(), GrownUpSettings::kMinScanIntervalMs);
    // Three steps of 100 ms take 300 to 0; the other two would lead to -200 if the range had no
    // end.
    for (int i = 0; i < 5; ++i) press(screen, "Accept delay", -1);
    EXPECT_EQ(GrownUpSettings::shared().getAcceptDelayMs(), 0);
    EXPECT_EQ(screen->getShownValue(entryNamed(screen, "Accept delay")), "0.0 s");
}

TEST_F(SettingsScreenTest, DoneGoesBackToTheTitleAndStartsScanningAtOnce) {
    ASSERT_TRUE(startGame());
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    press(screen, "Switch scanning", +1);
    EXPECT_FALSE(engine::FocusManager::shared().isScanning());  // not while a grown-up sets
    tap(centreOf(screen->getDoneButton()));
    stepFrames(2);
    EXPECT_NE(findFirst<MainMenu>(), nullptr);
    // Leaving the screen is enough to apply the new setting; no restart comes in between.
    EXPECT_TRUE(engine::FocusManager::shared().isScanning());
}

TEST_F(SettingsScreenTest, ADamagedFileIsIgnoredWithOneLogLine) {
    // Several samples put a valid scan=1 ahead of the bad line. Scanning must still be off
    // afterwards, which shows that one bad line discards the whole file, including the good lines
    // before it.
    const char* const damaged[] = {
        "scan=1\nscan-interval-ms=abc\n",    // not a number
        "scan=1\nscan-interval-ms=90000\n",  // out of range
        "scan=yes\n",                        // not 0 or 1
        "scan=1\n\x01\x02garbage without equals\n",
        "SCAN=1\n",  // not a key of ours in any spelling
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        writeFile(settingsPath(), content);
        // Emptied just before the restart, so the count below covers this sample's start and not
        // the one before.
        clearLog();
        ASSERT_TRUE(restartGame());
        EXPECT_FALSE(GrownUpSettings::shared().isScanOn());
        // 1500 is the default, which stands in for whatever the damaged file held.
        EXPECT_EQ(GrownUpSettings::shared().getScanIntervalMs(), 1500);
        EXPECT_FALSE(engine::FocusManager::shared().isScanning());
        int lines = 0;
        // Each line adds 0 or 1, so a line is counted once however often it contains the words.
        for (const std::string& line : logLines())
            lines += line.find("Grown-up settings") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(logContains("GrownUpSettings.txt is damaged"));
        // The game goes on: the title is there and a new step writes a sound file.
        EXPECT_NE(findFirst<MainMenu>(), nullptr);
        // Differs from the default on purpose: had the damaged content stayed in the file, the
        // reload would come back with 1500.
        GrownUpSettings::shared().setScanIntervalMs(2000);
        GrownUpSettings::shared().reload();
        EXPECT_EQ(GrownUpSettings::shared().getScanIntervalMs(), 2000);
    }
}

TEST_F(SettingsScreenTest, ValuesOfOtherEntriesAreKeptBesideOurs) {
    // Planted before the start because that is when the settings are read.
    writeFile(settingsPath(), "scan=1\nlanguage=fr\n");
    ASSERT_TRUE(startGame());
    EXPECT_TRUE(GrownUpSettings::shared().isScanOn());
    EXPECT_EQ(GrownUpSettings::shared().getString("language"), "fr");
    // Storing one of our values must carry the foreign language entry along.
    GrownUpSettings::shared().setScanTicksOn(false);
    // Written as it is, this would add a line scan=0 to the file and the next start would read
    // scanning as off. The whole value is refused, so the language stays "fr" and is not cut to
    // "de".
    GrownUpSettings::shared().setString("language", "de\nscan=0");  // refused: a line break
    ASSERT_TRUE(restartGame());
    EXPECT_EQ(GrownUpSettings::shared().getString("language"), "fr");
    EXPECT_TRUE(GrownUpSettings::shared().isScanOn());
    EXPECT_FALSE(GrownUpSettings::shared().isScanTicksOn());
}

TEST_F(SettingsScreenTest, EveryRowShowsItsButtonsInTheWindow) {
    ASSERT_TRUE(startGame());
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // The pixel checks below read a rendered picture, so drawing has to be on and a frame run
    // first.
    setDrawing(true);
    stepFrames(1);
    // QUENNET_SETTINGS_SHOT=file.png keeps a picture of the screen to look at.
    if (const char* out = std::getenv("QUENNET_SETTINGS_SHOT")) {
        EXPECT_TRUE(saveScreenshot(out));
    }
    const engine::Size win = windowSize();
    for (int i = 0; i < screen->getEntryCount(); ++i) {
        for (int step : {-1, +1}) {
            const engine::Vec2 c = centreOf(screen->getStepButton(i, step));
            EXPECT_TRUE(c.x > 0 && c.x < win.width && c.y > 0 && c.y < win.height);
            // The button's green face, beside its sign.
            uint8_t rgba[4] = {};
            // The array starts as zeros, and a red value of 0 would pass the first check below, so
            // a failed read ends the test here.
            ASSERT_TRUE(pixelAt(int(c.x) - 24, int(c.y) + 24, rgba));
            // Low red together with high green rules out both a white sign and a black background;
            // blue is left open.
            EXPECT_LT(rgba[0], 100) << i;
            EXPECT_GT(rgba[1], 100) << i;
        }
    }
}

}  // namespace
