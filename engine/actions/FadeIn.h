// Fades a node in to full opacity.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

}  // namespace engine
