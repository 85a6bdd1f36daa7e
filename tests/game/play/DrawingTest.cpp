// SPDX-License-Identifier: GPL-3.0-or-later
// What a player sees: each object is drawn where it stands, in every mode. With
// QUENNET_SCREENSHOT_DIR set, one frame per mode is kept there as play-<mode>.png.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "tests/game/play/PlayFixture.h"

namespace {

class PlayDrawing : public qtest::PlayFixture {
  protected:
    bool samePixel(const engine::Vec2& p, const uint8_t before[4]) {
        uint8_t now[4];
        EXPECT_TRUE(pixelAt(int(p.x), int(p.y), now));
        return now[0] == before[0] && now[1] == before[1] && now[2] == before[2];
    }
};

TEST_F(PlayDrawing, ObjectsAndToolBarAreDrawnWhereTheyStand) {
    const struct {
        int mode;
        const char* name;
    } modes[] = {{1, "pictures"}, {2, "shadows"}, {3, "reading"}};
    drawFrames(true);
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        PlayScreen* screen = openLevel(1, m.mode);
        stepFrames(1);
        if (const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR")) {
            EXPECT_TRUE(saveScreenshot(std::string(dir) + "/play-" + m.name + ".png"));
        }
        // Hiding a node must change the pixel at its centre: it was drawn there.
        std::vector<engine::Sprite*> drawn;
        for (int k = 1; k <= 10; ++k) drawn.push_back(object(k));
        for (int k = 1; k <= 6; ++k) {
            const PlayScreen::Slot& slot = screen->getSlot(k);
            drawn.push_back(m.mode == 3 ? slot.barLabel.get() : slot.barPicture.get());
        }
        for (engine::Sprite* node : drawn) {
            ASSERT_NE(node, nullptr);
            engine::Vec2 p = centreOf(node);
            if (m.mode == 3 && dynamic_cast<engine::LabelTTF*>(node)) {
                // A label's centre may fall between letters: look along its middle line.
                bool changed = false;
                const engine::Rect box = node->getBoundingBox();
                std::vector<std::array<uint8_t, 4>> before;
                for (float x = box.getMinX() + 1; x < box.getMaxX(); x += 1) {
                    std::array<uint8_t, 4> px{};
                    pixelAt(int(x), int(p.y), px.data());
                    before.push_back(px);
                }
                node->setVisible(false);
                stepFrames(1);
                size_t i = 0;
                for (float x = box.getMinX() + 1; x < box.getMaxX(); x += 1, ++i)
                    changed = changed || !samePixel(engine::Vec2(x, p.y), before[i].data());
                EXPECT_TRUE(changed) << node->getFileName();
            } else {
                uint8_t before[4];
                ASSERT_TRUE(pixelAt(int(p.x), int(p.y), before));
                node->setVisible(false);
                stepFrames(1);
                EXPECT_FALSE(samePixel(p, before)) << node->getFileName();
            }
            node->setVisible(true);
            stepFrames(1);
        }
    }
}

// The celebration throws every object out of the window and the results follow: culling
// skips what has flown off and the picture stays exactly what it was without culling.
TEST_F(PlayDrawing, CulledFramesOfTheCelebrationAndResultsMatchUnculledOnes) {
    openLevel(1, 1);
    drawFrames(true);  // drawn only when asked below
    findAllWanted();
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* nodesDrawWith = director->getRenderer();
    // Culling alone: a half-size level made between the two draws of a sample would show.
    auto* sdl = dynamic_cast<engine::sdl::Renderer*>(renderer());
    ASSERT_NE(sdl, nullptr);
    sdl->setHalfSizeCopies(false);
    int framesWithCulledQuads = 0;
    for (int sample = 0; sample < 45; ++sample) {
        SCOPED_TRACE("sample " + std::to_string(sample));
        stepFrames(12);  // 0.2 s, 9 s in all: celebration, results and balloons
        std::vector<uint8_t> pixels[2];
        int quads[2] = {};
        for (int culling = 0; culling < 2; ++culling) {
            nodesDrawWith->setCulling(culling == 1);
            director->drawScene();
            quads[culling] = renderer()->getQuadCount();
            int w = 0, h = 0;
            ASSERT_TRUE(renderer()->readPixels(pixels[culling], w, h));
        }
        nodesDrawWith->setCulling(true);
        EXPECT_TRUE(pixels[0] == pixels[1]) << "culling changed the picture";
        EXPECT_LE(quads[1], quads[0]);
        framesWithCulledQuads += quads[1] < quads[0];
    }
    EXPECT_GT(framesWithCulledQuads, 10) << "objects and balloons off the window were culled";
}

}  // namespace
