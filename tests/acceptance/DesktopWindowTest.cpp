// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window at other sizes than the game's: resized, fullscreen by F11 and maximised
// by the window manager. The picture keeps its shape between bars, and a click lands on the same
// point of the game as in a window of the game's own size. The title screen writes every
// touch that no button takes as "X=%f and Y=%5f", which shows where a click arrived.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/acceptance/DesktopProgram.h"
#include "tests/acceptance/RoundFixture.h"

namespace {

using qtest::DesktopProgram;
using qtest::onPath;
using qtest::ownDirectory;
using qtest::RoundFixture;

constexpr float kLogicalWidth = 1024, kLogicalHeight = 768;

// The game's point (y up) in a window of w x h showing the picture fitted: top-left origin.
void toWindow(float gx, float gy, int w, int h, int& x, int& y) {
    const float scale = std::min(w / kLogicalWidth, h / kLogicalHeight);
    const float left = std::floor((w - kLogicalWidth * scale) / 2);
    const float top = std::floor((h - kLogicalHeight * scale) / 2);
    x = int(std::lround(left + gx * scale));
    y = int(std::lround(top + (kLogicalHeight - gy) * scale));
}

// Every "X=... and Y=..." point of the title screen in the log, in order.
std::vector<engine::Vec2> titleTouches(const std::string& log) {
    std::vector<engine::Vec2> points;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "X=%f and Y=%f", &x, &y) == 2)
            points.emplace_back(x, y);
    }
    return points;
}

class DesktopWindowTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        quennet_ = ownDirectory() + "/quennet";
        const std::string missing = qtest::whyNotDrivable(quennet_, true);
        if (!missing.empty())
            GTEST_SKIP() << missing;
        work_ = writableDir() + "window/";
        ASSERT_EQ(mkdir(work_.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((work_ + "data/").c_str(), 0755), 0);
    }

    // Clicks the game's background points in the window as it is now and checks where each
    // arrived: within a pixel and a half of the game's own coordinates.
    void clickBackground(DesktopProgram& program, const std::string& window, const char* what) {
        const auto [w, h] = program.windowSize(window);
        ASSERT_GT(w, 0) << what;
        const engine::Vec2 spots[] = {{300, 400}, {60, 60}, {980, 500}, {512, 600}};
        const size_t before = titleTouches(program.log()).size();
        for (const engine::Vec2& spot : spots) {
            int x = 0, y = 0;
            toWindow(spot.x, spot.y, w, h, x, y);
            ASSERT_TRUE(program.clickAt(window, x, y)) << what;
        }
        qtest::waitUntil(
            [&] { return titleTouches(program.log()).size() >= before + std::size(spots); });
        const std::vector<engine::Vec2> seen = titleTouches(program.log());
        ASSERT_EQ(seen.size(), before + std::size(spots)) << what << ":\n" << program.log();
        // One window pixel is 1/scale game units; rounding adds at most half of one.
        const float tolerance = 1.5f * std::max(kLogicalWidth / w, kLogicalHeight / h);
        for (size_t i = 0; i < std::size(spots); ++i) {
            EXPECT_NEAR(seen[before + i].x, spots[i].x, tolerance) << what << " spot " << i;
            EXPECT_NEAR(seen[before + i].y, spots[i].y, tolerance) << what << " spot " << i;
        }
    }

    std::string quennet_;
    std::string work_;
};

TEST_F(DesktopWindowTest, ClicksLandOnTheGameThroughTheLetterboxResizedAndFullscreen) {
    ASSERT_TRUE(startGame());
    const engine::Vec2 play = playSpot();
    ASSERT_GE(play.x, 0);

    DesktopProgram program;
    DesktopProgram::Setup setup;
    setup.args = {"--verbose", "--data-dir", work_ + "data/"};
    setup.windowManager = true;
    ASSERT_TRUE(program.start(quennet_, setup, work_)) << program.log();
    const std::string window = program.findWindow();
    ASSERT_FALSE(window.empty()) << "no quennet window:\n" << program.log();
    ASSERT_TRUE(program.waitForNext("State: still MainMenu")) << program.log();
    // The program's own resize event, and the frame drawn in the new size.
    const auto resized = [&](const std::string& size) {
        return program.waitForNext("State: window " + size) &&
               program.waitForNext("State: presented MainMenu");
    };

    // Wide and low: bars left and right. Then narrow and tall: bars above and below.
    const std::pair<int, int> sizes[] = {{1000, 500}, {600, 700}};
    for (const auto& [w, h] : sizes) {
        program.xdotool("windowsize " + window + " " + std::to_string(w) + " " + std::to_string(h));
        ASSERT_TRUE(program.waitForWindowSize(window, w, h)) << "the window kept its size";
        ASSERT_TRUE(resized(std::to_string(w) + "x" + std::to_string(h))) << program.log();
        clickBackground(program, window, (std::to_string(w) + "x" + std::to_string(h)).c_str());
    }

    // F11: the window covers the 1024x768 screen; F11 again gives the window back.
    program.xdotool("key --window " + window + " F11");
    EXPECT_TRUE(program.waitForWindowSize(window, 1024, 768)) << "not fullscreen";
    EXPECT_TRUE(resized("1024x768")) << program.log();
    clickBackground(program, window, "fullscreen");
    program.xdotool("key --window " + window + " F11");
    EXPECT_TRUE(program.waitForWindowSize(window, 600, 700)) << "fullscreen stayed on";
    EXPECT_TRUE(resized("600x700")) << program.log();

    // The window manager's maximise: another size again, the same mapping.
    if (onPath("wmctrl")) {
        int status = 0;
        program.onDisplay("wmctrl -i -r " + window + " -b add,maximized_vert,maximized_horz",
                          &status);
        EXPECT_EQ(status, 0) << "wmctrl failed";
        EXPECT_TRUE(qtest::waitUntil([&] { return program.windowSize(window).first > 600; }))
            << "not maximised";
        EXPECT_TRUE(resized("")) << program.log();
        clickBackground(program, window, "maximised");
        program.onDisplay("wmctrl -i -r " + window + " -b remove,maximized_vert,maximized_horz");
        ASSERT_TRUE(program.waitForWindowSize(window, 600, 700)) << "still maximised";
        EXPECT_TRUE(resized("600x700")) << program.log();
    }

    // The play button in the letterboxed window opens level select, which writes its own
    // touches as "%.f,%.f": a touch on its top strip shows the screen changed.
    int x = 0, y = 0;
    toWindow(play.x, play.y, 600, 700, x, y);
    ASSERT_TRUE(program.clickAt(window, x, y));
    ASSERT_TRUE(program.waitForNext("State: screen LevelSelect")) << program.log();
    ASSERT_TRUE(program.waitForNext("State: presented LevelSelect")) << program.log();
    const size_t titleCount = titleTouches(program.log()).size();
    toWindow(250, 728, 600, 700, x, y);
    ASSERT_TRUE(program.clickAt(window, x, y));
    program.waitForOutput("728");
    const std::string log = program.log();
    EXPECT_EQ(titleTouches(log).size(), titleCount) << "the title screen is still there";
    bool levelSelectTouch = false;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        int lx = 0, ly = 0;
        char tail = 0;
        if (std::sscanf(line.c_str(), "%d,%d%c", &lx, &ly, &tail) == 2)
            levelSelectTouch =
                levelSelectTouch || (std::abs(lx - 250) <= 2 && std::abs(ly - 728) <= 2);
    }
    EXPECT_TRUE(levelSelectTouch) << "no level select touch near 250,728:\n" << log;

    EXPECT_TRUE(program.escapeFromLevelSelect(window))
        << "Escape did not lead back to the title and out:\n"
        << program.log();
    EXPECT_EQ(program.exitStatus(), 0) << program.log();
}

}  // namespace
