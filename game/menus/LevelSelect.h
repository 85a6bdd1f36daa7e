// The level-select screen. (Placeholder until the menus land.)
#pragma once

#include "engine/scene/Layer.h"

class LevelSelect : public engine::Layer {
public:
    static LevelSelect* create();
    bool init() override;
};
