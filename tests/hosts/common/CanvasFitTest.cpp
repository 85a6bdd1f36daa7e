// SPDX-License-Identifier: GPL-3.0-or-later
// The letterbox fit: the picture keeps its aspect, sits centred, and input maps back onto the
// same logical point whatever the window's shape or density.
#include <gtest/gtest.h>

#include "hosts/common/CanvasFit.h"

namespace {

struct FitCase {
    const char* name;
    engine::Size points, pixels;
    engine::Rect viewport;
    float scale;
};

TEST(CanvasFit, PlacesThePictureWithItsAspectKept) {
    const FitCase cases[] = {
        {"same size", {1024, 768}, {1024, 768}, {0, 0, 1024, 768}, 1.0f},
        {"wider: bars left and right", {1600, 768}, {1600, 768}, {288, 0, 1024, 768}, 1.0f},
        {"taller: bars top and bottom", {1024, 1000}, {1024, 1000}, {0, 116, 1024, 768}, 1.0f},
        {"half size", {512, 384}, {512, 384}, {0, 0, 512, 384}, 0.5f},
        {"double density", {1024, 768}, {2048, 1536}, {0, 0, 2048, 1536}, 2.0f},
    };
    for (const FitCase& c : cases) {
        CanvasFit fit;
        fit.setLogicalSize({1024, 768});
        fit.setWindowSize(c.points, c.pixels);
        const engine::Rect v = fit.getViewport();
        EXPECT_FLOAT_EQ(fit.getScale(), c.scale) << c.name;
        EXPECT_FLOAT_EQ(v.origin.x, c.viewport.origin.x) << c.name;
        EXPECT_FLOAT_EQ(v.origin.y, c.viewport.origin.y) << c.name;
        EXPECT_FLOAT_EQ(v.size.width, c.viewport.size.width) << c.name;
        EXPECT_FLOAT_EQ(v.size.height, c.viewport.size.height) << c.name;
    }
}

TEST(CanvasFit, MapsWindowPointsBackToTheSameLogicalPoint) {
    CanvasFit fit;
    fit.setLogicalSize({1024, 768});
    // A window twice as wide as the picture needs, on a double-density screen.
    fit.setWindowSize({2048, 768}, {4096, 1536});
    float x = 0, y = 0;
    // The picture starts at 512 points; its centre is the window's centre.
    EXPECT_TRUE(fit.toLogical(1024, 384, x, y));
    EXPECT_FLOAT_EQ(x, 512);
    EXPECT_FLOAT_EQ(y, 384);
    EXPECT_TRUE(fit.toLogical(512, 0, x, y));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    // On a bar: reported as outside, clamped to the picture's edge.
    EXPECT_FALSE(fit.toLogical(100, 300, x, y));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 300);
}

TEST(CanvasFit, IgnoresEmptySizes) {
    CanvasFit fit;
    fit.setLogicalSize({1024, 768});
    fit.setWindowSize({0, 0}, {0, 0});  // a minimised window reports nothing useful
    fit.setLogicalSize({0, 768});
    EXPECT_FLOAT_EQ(fit.getScale(), 1.0f);
    float x = 0, y = 0;
    EXPECT_TRUE(fit.toLogical(10, 20, x, y));
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
}

}  // namespace
