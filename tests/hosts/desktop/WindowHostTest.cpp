// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window host on SDL's dummy video driver: a new window size moves the picture
// into the new fit and asks for the frame to be shown again (frames are drawn only when
// something changed), and so does the window being uncovered.
#include "hosts/desktop/WindowHost.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/director/Director.h"
#include "tests/support/GameFixture.h"

namespace {

class WindowHostTest : public qtest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setDrawing(true);
        ASSERT_TRUE(startGame());
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::WindowOptions options;
        options.width = 320;
        options.height = 240;
        window_ = engine::Renderer::createWindow(options);
        ASSERT_NE(window_, nullptr);
        sdlWindow_ = SDL_GetWindowFromID(window_->getWindowId());
        ASSERT_NE(sdlWindow_, nullptr);
    }
    void TearDown() override {
        window_.reset();
        GameFixture::TearDown();
    }
    SDL_Event windowEvent(Uint8 what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = window_->getWindowId();
        return e;
    }
    // Frames until nothing is left to draw.
    void settle() {
        stepFrames(3);
        ASSERT_FALSE(engine::Director::getInstance()->isFrameDirty());
    }

    std::unique_ptr<engine::Renderer> window_;
    SDL_Window* sdlWindow_ = nullptr;
};

TEST_F(WindowHostTest, ANewWindowSizeRefitsThePictureAndShowsItAgain) {
    WindowHost host(window_.get(), nullptr);
    settle();
    SDL_SetWindowSize(sdlWindow_, 640, 240);
    EXPECT_TRUE(host.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), *app()));
    EXPECT_TRUE(engine::Director::getInstance()->isFrameDirty()) << "the resized window is stale";
    const engine::Rect v = host.getFit().getViewport();
    EXPECT_FLOAT_EQ(v.origin.x, 160);
    EXPECT_FLOAT_EQ(v.size.width, 320);
    EXPECT_FLOAT_EQ(v.size.height, 240);

    // The same size again changes nothing and draws nothing.
    settle();
    EXPECT_TRUE(host.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), *app()));
    EXPECT_FALSE(engine::Director::getInstance()->isFrameDirty());
}

TEST_F(WindowHostTest, AnUncoveredWindowIsShownAgain) {
    WindowHost host(window_.get(), nullptr);
    settle();
    EXPECT_TRUE(host.handle(windowEvent(SDL_WINDOWEVENT_EXPOSED), *app()));
    EXPECT_TRUE(engine::Director::getInstance()->isFrameDirty());
}

}  // namespace
