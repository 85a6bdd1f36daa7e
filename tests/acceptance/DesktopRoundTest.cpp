// The same round in the desktop program, on a virtual X display, clicked with xdotool. The
// round is planned in-process first: the same seed gives the same shuffle, so the wanted
// objects stand at the same places. The program runs in real time, so the waits are generous.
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
using qtest::sleepSeconds;

class DesktopRoundTest : public RoundFixture {
  protected:
    struct Click {
        std::string what;
        engine::Vec2 at;
        double waitAfter;  // seconds of real time
    };

    // The round in-process, with the waits the desktop run will leave after each click.
    std::vector<Click> planRound() {
        std::vector<Click> clicks;
        EXPECT_TRUE(startGame());
        clicks.push_back({"play", playSpot(), 3.5});
        tap(clicks.back().at);
        stepFrames(1);
        stepSeconds(3);  // rows at rest, as they will be after the desktop's wait
        clicks.push_back({"level 3", levelSpot(kLevel), 1.2});
        tap(clicks.back().at);
        stepSeconds(0.5);
        clicks.push_back({"shadows box", shadowsBoxSpot(), 1.5});
        tap(clicks.back().at);
        stepFrames(1);
        PlayScreen* screen = playScreen();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return {};
        for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
            clicks.push_back(
                {screen->getObjectNames()[size_t(k - 1)], spotOnObject(screen, k), 1.4});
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
    sleepSeconds(1.5);  // the title screen's first frames

    for (const Click& c : clicks) {
        ASSERT_FALSE(program.hasExited()) << "the program ended before " << c.what << ":\n"
                                          << program.log();
        // xdotool counts y downwards from the window's top.
        const int x = int(c.at.x + 0.5f), y = int(height - c.at.y + 0.5f);
        EXPECT_TRUE(program.clickAt(window, x, y)) << "xdotool failed on " << c.what;
        sleepSeconds(c.waitAfter);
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
    sleepSeconds(9);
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
