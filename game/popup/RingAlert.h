// The popup: game chooser (AlertIndex 1..12) or round results (15). (Placeholder.)
#pragma once

#include "engine/scene/Layer.h"

class RingAlert : public engine::Layer {
public:
    static RingAlert* create();
    bool init() override;
};
