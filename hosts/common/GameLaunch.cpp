// SPDX-License-Identifier: GPL-3.0-or-later
// The shared start.
#include "hosts/common/GameLaunch.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "game/app/GameApp.h"

// Gives the director its renderer and the view its frame size before GameApp is made and run, so
// that both are set when run() starts.
std::unique_ptr<GameApp> launchGame(engine::Renderer* renderer, const engine::Size& logicalSize) {
    engine::Director::getInstance()->setRenderer(renderer);
    engine::View::shared().setFrameSize(logicalSize.width, logicalSize.height);
    auto app = std::make_unique<GameApp>();
    app->run();
    return app;
}
