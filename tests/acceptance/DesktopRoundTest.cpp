// SPDX-License-Identifier: GPL-3.0-or-later
// The same round in the desktop program, on a virtual X display, clicked with xdotool. The
// round is planned in-process first: the same seed gives the same shuffle, so the wanted
// objects stand at the same places. After each click the test waits for the program to say
// (--verbose) that the next screen is up, never for a fixed time.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "game/play/PlayScreen.h"
#include "tests/acceptance/DesktopProgram.h"
#include "tests/acceptance/RoundFixture.h"

namespace {

using qtest::DesktopProgram;
using qtest::ownDirectory;
using qtest::RoundFixture;

class DesktopRoundTest : public RoundFixture {
  protected:
    struct Click {
        std::string what;
        engine::Vec2 at;
        // The program's "State:" lines to wait for after the click, in order.
        std::vector<std::string> waitFor;
    };

    // The round in-process, with what the desktop run will wait for after each click.
    std::vector<Click> planRound() {
        std::vector<Click> clicks;
        EXPECT_TRUE(startGame());
        clicks.push_back({"play",
                          playSpot(),
                          {"State: screen LevelSelect", "State: buttons LevelSelect 14",
                           "State: still LevelSelect"}});
        tap(clicks.back().at);
        stepFrames(1);
        stepSeconds(3);  // rows at rest, as they will be after the desktop's wait
        clicks.push_back(
            {"level 3", levelSpot(kLevel), {"State: popup Chooser", "State: presented"}});
        tap(clicks.back().at);
        stepSeconds(0.5);
        clicks.push_back(
            {"shadows box", shadowsBoxSpot(), {"State: screen Level3", "State: presented Level3"}});
        tap(clicks.back().at);
        stepFrames(1);
        PlayScreen* screen = playScreen();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return {};
        for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
            // Accepted at once; the objects left do not move meanwhile.
            clicks.push_back(
                {screen->getObjectNames()[size_t(k - 1)], spotOnObject(screen, k), {}});
            tap(clicks.back().at);
            EXPECT_TRUE(screen->isAccepted(k)) << clicks.back().what;
            stepSeconds(1.2);
        }
        EXPECT_GE(stepUntil([this] { return logCount("Success") == 1; }, 60), 0);
        for (const Click& c : clicks) EXPECT_GE(c.at.x, 0) << c.what << " cannot be reached";
        return clicks;
    }
};

TEST_F(DesktopRoundTest, RoundClickedInTheDesktopProgramStoresTheStar) {
    const std::string quennet = ownDirectory() + "/quennet";
    const std::string missing = qtest::whyNotDrivable(quennet);
    if (!missing.empty())
        GTEST_SKIP() << missing;

    const std::vector<Click> clicks = planRound();
    ASSERT_EQ(clicks.size(), 9u);
    ASSERT_FALSE(HasFailure()) << "the round could not be planned in-process";
    const float height = windowSize().height;

    const std::string work = writableDir() + "desktop/";
    const std::string data = work + "data/";
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    DesktopProgram program;
    DesktopProgram::Setup setup;
    setup.args = {"--verbose", "--data-dir", data, "--seed", std::to_string(kRoundSeed)};
    ASSERT_TRUE(program.start(quennet, setup, work)) << "xvfb-run did not start:\n"
                                                     << program.log();

    const std::string window = program.xdotool("search --sync --name quennet");
    ASSERT_FALSE(window.empty()) << "no quennet window:\n" << program.log();
    ASSERT_TRUE(program.waitForNext("State: presented MainMenu")) << program.log();

    for (const Click& c : clicks) {
        ASSERT_FALSE(program.hasExited()) << "the program ended before " << c.what << ":\n"
                                          << program.log();
        // xdotool counts y downwards from the window's top.
        const int x = int(c.at.x + 0.5f), y = int(height - c.at.y + 0.5f);
        EXPECT_TRUE(program.clickAt(window, x, y)) << "xdotool failed on " << c.what;
        for (const std::string& line : c.waitFor)
            ASSERT_TRUE(program.waitForNext(line)) << "after " << c.what << ": no " << line << "\n"
                                                   << program.log();
    }

    // The results open 3.9 s after the round ends and store the star at once.
    const std::string db = data + "Data.db";
    const bool stored = qtest::waitUntil(
        [&db] {
            const std::vector<StarRow> rows = starRows(db, kLevel, kMode);
            return !rows.empty() && rows.front().star == 3;
        },
        20);
    const std::string log = program.log();
    EXPECT_NE(log.find("Success"), std::string::npos) << "the round did not end:\n" << log;
    ASSERT_TRUE(stored) << "no star stored for level 3, shadows:\n" << log;

    // Level select comes back after the results' 8 s; the program must still be running.
    EXPECT_TRUE(program.waitForNext("State: popup Results")) << program.log();
    EXPECT_TRUE(program.waitForNext("State: buttons LevelSelect 14")) << program.log();
    EXPECT_TRUE(program.waitForNext("State: still LevelSelect")) << program.log();
    EXPECT_FALSE(program.hasExited()) << "the program ended after the results:\n" << program.log();
    EXPECT_TRUE(program.escapeFromLevelSelect(window))
        << "Escape did not lead back to the title and out:\n"
        << program.log();
    EXPECT_EQ(program.exitStatus(), 0) << program.log();

    const std::vector<StarRow> rows = starRows(db, kLevel, kMode);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mainPk, 3 * (kLevel - 1) + kMode);
    EXPECT_EQ(rows[0].star, 3);
    EXPECT_EQ(rowCount(db), 36);
    EXPECT_EQ(starSum(db), 3);
}

}  // namespace
