// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as bytes, the form pictures and labels use.
#pragma once

#include <cstdint>

namespace engine {

// Plain byte colours, compared component by component, with no arithmetic or conversion between
// the two types.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static Color3B white() { return {255, 255, 255}; }
    static Color3B black() { return {0, 0, 0}; }
};

// Unlike Color3B, which starts white, a default Color4B has all four bytes at zero, so code that
// relies on the default must not swap one type for the other.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Color4B() = default;
    Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace engine
