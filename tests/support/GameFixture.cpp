// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-game harness on top of the engine harness.
#include "tests/support/GameFixture.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "game/app/GameApp.h"
#include "game/store/PendingStars.h"
#include "tests/support/HostRecorder.h"

namespace qtest {

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    auto calls = hostCalls_;
    qtest::recordHostRequests([calls](const std::string& method) { calls->push_back(method); });
}

void GameFixture::TearDown() {
    // The scenes go first (EngineFixture), while the application object still exists.
    EngineFixture::TearDown();
    app_.reset();
    qtest::recordHostRequests(nullptr);
    PendingStars::shared().reset();
}

bool GameFixture::startGame() {
    const engine::Size size = windowSize();
    engine::View::shared().setFrameSize(size.width, size.height);
    app_ = std::make_unique<GameApp>();
    const bool launched = app_->run() == 0;
    stepFrames(1);
    return launched;
}

bool GameFixture::restartGame() {
    simulateRestart();
    app_.reset();
    PendingStars::shared().reset();  // a new process knows only the side file
    return startGame();
}

void GameFixture::enterBackground() {
    engine::View::shared().cancelAllTouches();
    app_->applicationDidEnterBackground();
}

void GameFixture::enterForeground() {
    app_->applicationWillEnterForeground();
}

int GameFixture::hostCallCount(const std::string& method) const {
    return int(std::count(hostCalls_->begin(), hostCalls_->end(), method));
}

}  // namespace qtest
