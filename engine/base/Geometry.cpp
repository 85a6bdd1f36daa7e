// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry helpers.
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Does the arithmetic behind the points, rectangles and affine transforms, all in floats.
// Transforms are values: concat() and inverted() return new ones and leave their operands alone.
float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // The rectangles miss each other only if a gap separates them on some axis; touching counts,
    // so x ranges 0 to 10 and 10 to 20 intersect.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

Affine Affine::make(float a, float b, float c, float d, float tx, float ty) {
    Affine t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
    t.tx = tx;
    t.ty = ty;
    return t;
}

Rect Affine::apply(const Rect& r) const {
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one.
    const Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())),
                       apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Affine Affine::concat(const Affine& o) const {
    return make(o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
                o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty);
}

Affine Affine::inverted() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; callers get the identity instead of a
    // division by zero.
    if (det == 0)
        return Affine();
    const float k = 1.0f / det;
    // For example, scale 2 with tx 10 has det 4 and k 0.25, giving scale 0.5 and tx -5.
    return make(k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty));
}

bool Affine::isRectilinear() const {
    // Columns orthogonal and of the same handedness as a rotation with (possibly) different
    // axis scales: a*c + b*d == 0.
    const float dot = a * c + b * d;
    // The tolerance follows the determinant, as scaling all four factors by 100 multiplies both it
    // and dot by 10000.
    const float scale = std::fabs(a * d - b * c) + 1e-12f;
    return std::fabs(dot) <= 1e-4f * scale;
}

}  // namespace engine
