// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-game harness: starts the game the way the hosts do (view size -> GameApp -> launch) on
// the deterministic engine of EngineFixture, restarts it on the same writable directory, and
// records what the game asks of the Java host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

#include "game/app/GameApp.h"

namespace qtest {

class GameFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the GameApp and runs its launch handler, then steps one frame so the title
    // screen is the running scene and has been drawn. Returns the launch handler's result.
    bool startGame();
    // The app ends (no orderly shutdown: only the files survive) and starts again.
    bool restartGame();
    GameApp* app() const { return app_.get(); }

    // The host's lifecycle calls.
    void enterBackground();
    void enterForeground();

    // Every HostBridge request since SetUp, by method name, in order.
    const std::vector<std::string>& hostCalls() const { return *hostCalls_; }
    int hostCallCount(const std::string& method) const;

  private:
    std::unique_ptr<GameApp> app_;
    std::shared_ptr<std::vector<std::string>> hostCalls_ =
        std::make_shared<std::vector<std::string>>();
};

}  // namespace qtest
