// SPDX-License-Identifier: GPL-3.0-or-later
// A window taken away from outside: destroyed by another client, or the program's whole
// connection to the display cut. Either ends the program within a second, in order (status 0),
// instead of an X error ending it mid-write or the game running on with no window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/acceptance/DesktopProgram.h"
#include "tests/acceptance/RoundFixture.h"

namespace {

using qtest::DesktopProgram;

class DesktopWindowLossTest : public qtest::RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        quennet_ = qtest::ownDirectory() + "/quennet";
        const std::string missing = qtest::whyNotDrivable(quennet_);
        if (!missing.empty())
            GTEST_SKIP() << missing;
        if (!qtest::onPath("xkill"))
            GTEST_SKIP() << "xkill is not installed";
    }
    std::string quennet_;
};

TEST_F(DesktopWindowLossTest, AWindowTakenAwayEndsTheProgramInOrder) {
    struct Case {
        const char* what;
        const char* command;  // run with the window's id appended
        const char* said;
    };
    const std::vector<Case> cases = {
        {"destroyed by another client", "xdotool windowclose ", "The window went away"},
        {"the connection to the display cut", "xkill -id ", "The display went away"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string work = writableDir() + "loss" + std::to_string(++n) + "/";
        ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
        DesktopProgram program;
        ASSERT_TRUE(program.start(quennet_, {{"--verbose", "--data-dir", work}, {}}, work));
        const std::string window = program.findWindow();
        ASSERT_FALSE(window.empty()) << program.log();
        ASSERT_TRUE(program.waitForOutput("Renderer:")) << program.log();
        program.onDisplay(c.command + window);
        // A second, and the slack a busy machine needs to schedule the exit.
        EXPECT_TRUE(program.waitForExit(3)) << program.log();
        EXPECT_EQ(program.exitStatus(), 0) << program.log();
        EXPECT_NE(program.log().find(c.said), std::string::npos) << program.log();
        EXPECT_EQ(program.log().find("X Error of failed request"), std::string::npos)
            << program.log();
    }
}

}  // namespace
