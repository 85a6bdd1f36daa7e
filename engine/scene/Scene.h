// SPDX-License-Identifier: GPL-3.0-or-later
// The root of a screen's tree: the director runs one scene at a time.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();  // auto-released, sized to the window
    bool init() override;
};

}  // namespace engine
