// SPDX-License-Identifier: GPL-3.0-or-later
// The same start on every host: renderer and view size -> GameApp -> launch (title screen).
#pragma once

#include <memory>

#include "engine/base/Geometry.h"

class GameApp;
namespace engine {
class Renderer;
}

// The screens are built for `logicalSize` (the view's frame size); the renderer draws it.
// The app lives until the host drops it.
std::unique_ptr<GameApp> launchGame(engine::Renderer* renderer, const engine::Size& logicalSize);
