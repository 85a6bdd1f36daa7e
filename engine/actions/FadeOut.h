// Fades a node out to opacity 0.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

}  // namespace engine
