// What every renderer shares: the culling test nodes ask before they draw.
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// SDL rounds a quad's corners to whole pixels and a turned copy may grow by a pixel on each
// side: a quad nearer than this to the target's edge is drawn, so culling changes no pixel.
constexpr float kRoundingMargin = 2.0f;

}  // namespace

bool Renderer::isOutsideTarget(const Size& quadSize, const Affine& nodeToWorld) const {
    const Rect box = nodeToWorld.apply(Rect(0, 0, quadSize.width, quadSize.height));
    const Size target = getTargetSize();
    // Written so that NaN compares false everywhere: such a quad is never culled.
    return box.getMaxX() < -kRoundingMargin || box.getMaxY() < -kRoundingMargin ||
           box.getMinX() > target.width + kRoundingMargin ||
           box.getMinY() > target.height + kRoundingMargin;
}

}  // namespace engine
