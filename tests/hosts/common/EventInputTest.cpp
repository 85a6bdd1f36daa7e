// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks in a window of another shape than the game's: on the picture they reach the game at
// the fitted point, on the bars beside it they reach nothing (the title screen writes every
// touch no button takes, which shows what arrived).
#include "hosts/common/EventInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "tests/support/GameFixture.h"

namespace {

class EventInputTest : public qtest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(startGame());
        fit_.setLogicalSize({1024, 768});
        // 500 high: the picture is 666.67 wide, with bars of 166 on each side.
        fit_.setWindowSize({1000, 500}, {1000, 500});
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        EXPECT_EQ(input_.handle(e, *app()), InputResult::Handled);
    }
    void click(int x, int y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
        stepFrames(1);
    }

    CanvasFit fit_;
    EventInput input_{fit_};
};

TEST_F(EventInputTest, AClickOnThePictureArrivesAtTheFittedPoint) {
    clearLog();
    click(500, 250);  // the window's middle is the picture's
    EXPECT_EQ(logCount("Touches Began"), 1);
    EXPECT_TRUE(logContains("X=")) << "no point written";
    float x = 0, y = 0;
    for (const std::string& line : logLines()) std::sscanf(line.c_str(), "X=%f and Y=%f", &x, &y);
    EXPECT_NEAR(x, 512, 2);
    EXPECT_NEAR(y, 384, 2);
}

TEST_F(EventInputTest, ClicksOnTheBarsReachNothingAndLeaveNoTouchBehind) {
    clearLog();
    const int bars[][2] = {{20, 250}, {160, 10}, {840, 490}, {995, 250}};
    for (const auto& at : bars) click(at[0], at[1]);
    // Pressed on a bar and dragged onto the picture: still nobody's.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 250);
    mouse(SDL_MOUSEMOTION, 400, 250);
    mouse(SDL_MOUSEBUTTONUP, 400, 250);
    stepFrames(1);
    EXPECT_EQ(logCount("Touches Began"), 0);

    // The next click on the picture is a touch like any other.
    click(500, 250);
    EXPECT_EQ(logCount("Touches Began"), 1);
}

}  // namespace
