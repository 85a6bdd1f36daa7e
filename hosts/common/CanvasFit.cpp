// SPDX-License-Identifier: GPL-3.0-or-later
// The letterbox fit and the input mapping through it.
#include "hosts/common/CanvasFit.h"

#include <algorithm>
#include <cmath>

void CanvasFit::setLogicalSize(const engine::Size& size) {
    if (size.width <= 0 || size.height <= 0)
        return;
    logical_ = size;
    refit();
}

void CanvasFit::setWindowSize(const engine::Size& points, const engine::Size& pixels) {
    if (points.width <= 0 || points.height <= 0 || pixels.width <= 0 || pixels.height <= 0)
        return;
    points_ = points;
    pixels_ = pixels;
    refit();
}

void CanvasFit::refit() {
    scale_ = std::min(pixels_.width / logical_.width, pixels_.height / logical_.height);
    const float w = logical_.width * scale_;
    const float h = logical_.height * scale_;
    // Whole pixels, so the picture's edges do not blur against the bars.
    const float x = std::floor((pixels_.width - w) * 0.5f);
    const float y = std::floor((pixels_.height - h) * 0.5f);
    viewport_ = engine::Rect(x, y, w, h);
}

bool CanvasFit::toLogical(float x, float y, float& lx, float& ly) const {
    // Points to pixels first, then pixels into the picture.
    const float px = x * (pixels_.width / points_.width);
    const float py = y * (pixels_.height / points_.height);
    lx = (px - viewport_.origin.x) / scale_;
    ly = (py - viewport_.origin.y) / scale_;
    const bool inside = lx >= 0 && ly >= 0 && lx <= logical_.width && ly <= logical_.height;
    lx = std::clamp(lx, 0.0f, logical_.width);
    ly = std::clamp(ly, 0.0f, logical_.height);
    return inside;
}
