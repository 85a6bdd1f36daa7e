// SPDX-License-Identifier: GPL-3.0-or-later
// How a textured quad is painted: named fields rather than a row of bare arguments, so a
// call site says which of opacity, tint and mirroring it sets.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

struct QuadPaint {
    uint8_t opacity = 255;
    Color3B tint;        // white: the picture's own colours
    bool flipX = false;  // mirrored left to right
    bool flipY = false;  // upside down
};

}  // namespace engine
