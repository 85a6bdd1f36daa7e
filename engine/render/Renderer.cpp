// SPDX-License-Identifier: GPL-3.0-or-later
// What every renderer shares: the culling test nodes ask before they draw.
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// SDL rounds a quad's corners to whole pixels and a turned copy may grow by a pixel on each
// side: a quad nearer than this to the target's edge is drawn, so culling changes no pixel.
constexpr float kRoundingMargin = 2.0f;

}  // namespace

bool Renderer::isOutsideTarget(const Size& quadSize, const Affine& nodeToWorld) const {
    return isOutsideTarget(nodeToWorld.apply(Rect(0, 0, quadSize.width, quadSize.height)));
}

bool Renderer::isOutsideTarget(const Rect& box) const {
    Rect area(0, 0, getTargetSize().width, getTargetSize().height);
    // The clip only holds for the frame itself, not for a pushed target.
    if (clipped_ && !hasPushedTarget())
        area = clip_;
    // Written so that NaN compares false everywhere: such a quad is never culled.
    return box.getMaxX() < area.getMinX() - kRoundingMargin ||
           box.getMaxY() < area.getMinY() - kRoundingMargin ||
           box.getMinX() > area.getMaxX() + kRoundingMargin ||
           box.getMinY() > area.getMaxY() + kRoundingMargin;
}

void Renderer::setClipRect(const Rect* rect) {
    clipped_ = rect != nullptr;
    if (rect)
        clip_ = *rect;
    applyClipRect(rect);
}

}  // namespace engine
