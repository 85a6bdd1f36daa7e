// SPDX-License-Identifier: GPL-3.0-or-later
// Sharing from the desktop program, clicked with xdotool: a share button opens the grown-up
// gate; a wrong answer on its keypad opens nothing; the right one opens the mail link. The URL
// handler (xdg-open, which SDL_OpenURL runs on Linux) is a stand-in script on PATH that writes
// down what it was given.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/scene/Sprite.h"
#include "hosts/desktop/GrownUpGate.h"
#include "tests/acceptance/DesktopProgram.h"
#include "tests/support/GameFixture.h"

namespace {

using qtest::DesktopProgram;
using qtest::ownDirectory;
using qtest::readText;
using qtest::sleepSeconds;

class DesktopShareTest : public qtest::GameFixture {};

TEST_F(DesktopShareTest, AWrongAnswerOpensNothingTheRightOneOpensTheMailLink) {
    const std::string quennet = ownDirectory() + "/quennet";
    const std::string missing = qtest::whyNotDrivable(quennet);
    if (!missing.empty())
        GTEST_SKIP() << missing;

    // Where the share button and the gate's button are, from the same game in-process.
    ASSERT_TRUE(startGame());
    const std::vector<engine::Sprite*> share = findByPicture("Facebook.png");
    ASSERT_FALSE(share.empty());
    const engine::Vec2 shareAt = centreOf(share.front());
    GrownUpGate* gate = GrownUpGate::create();
    ASSERT_NE(gate, nullptr);
    gate->open();
    const float height = windowSize().height;
    // Where each key is, in the window's pixels (y from the top).
    int keyX[GrownUpGate::kKeyCount] = {}, keyY[GrownUpGate::kKeyCount] = {};
    for (int k = 0; k < GrownUpGate::kKeyCount; ++k) {
        keyX[k] = int(gate->getKeyArea(k).getMidX());
        keyY[k] = int(height - gate->getKeyArea(k).getMidY());
    }
    gate->cancel();
    // The sum the gate asked last, read from its log line, worked out.
    const auto lastAnswer = [](const std::string& log) {
        const std::string mark = "grown-up gate asks \"";
        const size_t at = log.rfind(mark);
        if (at == std::string::npos)
            return -1;
        const std::string sum =
            log.substr(at + mark.size(), log.find('"', at + mark.size()) - at - mark.size());
        int factors[2] = {0, 0};
        const size_t times = sum.find(" times ");
        for (int n = 1; n <= 9; ++n) {
            if (sum.substr(0, times) == GateQuestion::numberWord(n))
                factors[0] = n;
            if (times != std::string::npos && sum.substr(times + 7) == GateQuestion::numberWord(n))
                factors[1] = n;
        }
        return factors[0] * factors[1];
    };

    const std::string work = writableDir() + "share/";
    const std::string bin = work + "bin/";
    const std::string opened = work + "opened.txt";
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((work + "data").c_str(), 0755), 0);
    {
        std::ofstream script(bin + "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    }
    ASSERT_EQ(chmod((bin + "xdg-open").c_str(), 0755), 0);

    DesktopProgram program;
    DesktopProgram::Setup setup;
    setup.args = {"--verbose", "--data-dir", work + "data"};
    const char* path = std::getenv("PATH");
    setup.environment = {{"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")}};
    ASSERT_TRUE(program.start(quennet, setup, work)) << program.log();
    const std::string window = program.findWindow();
    ASSERT_FALSE(window.empty()) << "no quennet window:\n" << program.log();
    ASSERT_TRUE(program.waitForNext("State: still MainMenu")) << program.log();

    const int shareX = int(shareAt.x), shareY = int(height - shareAt.y);
    ASSERT_TRUE(program.clickAt(window, shareX, shareY));
    ASSERT_TRUE(program.waitForOutput("Share: grown-up gate opened")) << program.log();

    // A child's two taps on the keypad ("11", never a product of the table): nothing opens, the
    // gate stays and asks again.
    const int asked = lastAnswer(program.log());
    ASSERT_GE(asked, 10) << program.log();
    ASSERT_TRUE(program.clickAt(window, keyX[1], keyY[1]));
    ASSERT_TRUE(program.clickAt(window, keyX[1], keyY[1]));
    ASSERT_TRUE(qtest::waitUntil([&] {
        const std::string out = program.log();
        return out.find("grown-up gate asks") != out.rfind("grown-up gate asks");
    })) << "no new question after a wrong answer:\n"
        << program.log();
    EXPECT_EQ(readText(opened), "") << "a wrong answer opened the mail link";
    EXPECT_EQ(program.log().find("Share: grown-up gate closed"), std::string::npos);

    // The right answer: the link opens, once.
    const int answer = lastAnswer(program.log());
    ASSERT_GE(answer, 10) << program.log();
    ASSERT_TRUE(program.clickAt(window, keyX[answer / 10], keyY[answer / 10]));
    ASSERT_TRUE(program.clickAt(window, keyX[answer % 10], keyY[answer % 10]));
    qtest::waitUntil([&] { return !readText(opened).empty(); });
    sleepSeconds(0.5);  // a second opening would come now (an absence: no line to wait for)
    const std::string link = readText(opened);
    EXPECT_EQ(link.compare(0, 17, "mailto:?subject=A"), 0) << link << "\n" << program.log();
    EXPECT_EQ(link.find('\n'), link.size() - 1) << "opened more than once: " << link;

    // A second share, closed by a click beside the gate's panel: nothing more opens.
    ASSERT_TRUE(program.clickAt(window, shareX, shareY));
    ASSERT_TRUE(qtest::waitUntil([&] {
        const std::string out = program.log();
        return out.find("Share: grown-up gate opened") != out.rfind("Share: grown-up gate opened");
    })) << "the second share did not open the gate:\n"
        << program.log();
    ASSERT_TRUE(program.clickAt(window, 40, 40));
    EXPECT_TRUE(program.waitForOutput("Share: grown-up gate closed")) << program.log();
    EXPECT_EQ(readText(opened), link);

    program.xdotool("key --window " + window + " Escape Escape");  // twice on the title: quit
    EXPECT_TRUE(program.waitForExit(10)) << "Escape did not end the program";
    EXPECT_EQ(program.exitStatus(), 0) << program.log();
}

}  // namespace
