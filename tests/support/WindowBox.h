// SPDX-License-Identifier: GPL-3.0-or-later
// A node's content rectangle in window coordinates (turned or flipped nodes included).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace qtest {

inline engine::Rect windowBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y));
}

}  // namespace qtest
