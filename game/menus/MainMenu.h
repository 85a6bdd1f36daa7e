// The title screen. (Placeholder until the menus land.)
#pragma once

#include "engine/scene/Layer.h"

class MainMenu : public engine::Layer {
public:
    static MainMenu* create();
    bool init() override;
};
