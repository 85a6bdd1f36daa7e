// SPDX-License-Identifier: GPL-3.0-or-later
// What a child sees of each level: every level in every way laid out inside the window, a name
// that stays on the window wherever its bubble stands, and the answers to a finger (a pressed
// button darker, a ring where a wrong tap landed, a decoy that wobbles). With
// QUENNET_SCREENSHOT_DIR set, the frames are kept there (look-*.png) to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/director/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

class PlayLook : public qtest::PlayFixture {
  protected:
    void keep(const std::string& name) {
        if (const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR")) {
            EXPECT_TRUE(saveScreenshot(std::string(dir) + "/look-" + name + ".png"));
        }
    }
    // A node's content rectangle in window coordinates (it is not turned here).
    static Rect worldBox(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
        const Vec2 b = node->convertToWorldSpace(Vec2(s.width, s.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y));
    }
    bool inWindow(const Rect& r) const {
        const engine::Size w = windowSize();
        return r.origin.x >= -0.5f && r.origin.y >= -0.5f && r.getMaxX() <= w.width + 0.5f &&
               r.getMaxY() <= w.height + 0.5f;
    }
    int brightness(const Vec2& p) {
        uint8_t rgba[4] = {};
        EXPECT_TRUE(pixelAt(int(p.x), int(p.y), rgba));
        return int(rgba[0]) + rgba[1] + rgba[2];
    }
};

// Each level in each way: the ten objects inside the window, above the tool bar and apart.
TEST_F(PlayLook, EveryLevelInEveryWayKeepsItsObjectsApartAndOnTheWindow) {
    const bool keeping = std::getenv("QUENNET_SCREENSHOT_DIR") != nullptr;
    drawFrames(keeping);
    for (int level = 1; level <= 12; ++level) {
        for (int mode = 1; mode <= 3; ++mode) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", way " << mode);
            PlayScreen* screen = openLevel(level, mode);
            ASSERT_NE(screen, nullptr);
            const float toolBarTop = 104 * screen->getScaleYFactor();
            for (int k = 1; k <= 10; ++k) {
                const Rect box = object(k)->getBoundingBox();
                EXPECT_TRUE(inWindow(box)) << screen->getObjectNames()[k - 1];
                EXPECT_GE(box.origin.y, toolBarTop) << screen->getObjectNames()[k - 1];
                EXPECT_GE(std::min(box.size.width, box.size.height), 60)
                    << screen->getObjectNames()[k - 1] << " is a small target";
                for (int j = k + 1; j <= 10; ++j) {
                    EXPECT_FALSE(box.intersectsRect(object(j)->getBoundingBox()))
                        << screen->getObjectNames()[k - 1] << " / "
                        << screen->getObjectNames()[j - 1];
                }
            }
            if (keeping)
                keep("level-" + std::to_string(level) + "-way-" + std::to_string(mode));
        }
    }
}

// The bubble stands under whichever object was touched, at scale 1 on every window: its name
// must stay whole on the window, for every object of every level, at the three window shapes.
TEST_F(PlayLook, EveryNameStaysOnTheWindowWhereverItsBubbleStands) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    const int sizes[][2] = {{1024, 768}, {1136, 640}, {1024, 1024}};
    for (const auto& size : sizes) {
        useWindowSize(size[0], size[1]);
        for (int level = 1; level <= 12; ++level) {
            PlayScreen* screen = openLevel(level, 1);
            ASSERT_NE(screen, nullptr);
            for (int k = 1; k <= 10; ++k) {
                const std::string& name = screen->getObjectNames()[k - 1];
                SCOPED_TRACE(::testing::Message()
                             << size[0] << "x" << size[1] << " level " << level << " " << name);
                screen->PlayAudio(name, object(k)->getPosition());
                stepSeconds(0.5);
                const Rect label = worldBox(screen->getNameLabel());
                EXPECT_TRUE(inWindow(label)) << label.origin.x << "," << label.origin.y << " to "
                                             << label.getMaxX() << "," << label.getMaxY();
                // Readable: the text keeps at least the size it was made at.
                EXPECT_GE(label.size.height, 25.0f);
            }
        }
    }
}

TEST_F(PlayLook, TheBubbleAtTheWindowsEdges) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::LabelCheck, true);
    drawFrames(true);
    // The objects nearest the left, right, top and bottom edges of all the levels.
    const struct {
        int level;
        const char* object;
        const char* edge;
    } cases[] = {
        {4, "Bulb", "left"}, {9, "Brush", "right"}, {8, "Banjo", "top"}, {9, "Scale", "bottom"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        PlayScreen* screen = openLevel(c.level, 1);
        const auto& names = screen->getObjectNames();
        const int k = int(std::find(names.begin(), names.end(), c.object) - names.begin()) + 1;
        ASSERT_LE(k, 10);
        tap(spotOnlyIn(k));
        stepSeconds(0.5);
        EXPECT_EQ(screen->getNameLabel()->getString(), c.object);
        EXPECT_TRUE(inWindow(worldBox(screen->getNameLabel())));
        keep(std::string("bubble-") + c.edge);
    }
}

// A pressed button is drawn darker at its centre, and drawn as before once let go.
TEST_F(PlayLook, APressedButtonIsDrawnDarker) {
    drawFrames(true);
    PlayScreen* screen = openLevel(5, 1);
    for (engine::MenuItemImage* item : {screen->getHintItem(), screen->getBombItem(),
                                        screen->getVoiceItem(), screen->getBackItem()}) {
        const Vec2 at = centreOf(item);
        stepFrames(1);
        const int plain = brightness(at);
        touchDown(at.x, at.y);
        stepFrames(1);
        const int pressed = brightness(at);
        if (item == screen->getHintItem())
            keep("button-pressed");
        EXPECT_LT(pressed, plain * 0.9);
        EXPECT_GT(pressed, plain * 0.6);  // slightly darker, not black
        touchCancel(at.x, at.y);
        stepFrames(1);
        EXPECT_EQ(brightness(at), plain);
    }
}

TEST_F(PlayLook, AWrongTapLeavesARingAndADecoyWobbles) {
    drawFrames(true);
    PlayScreen* screen = openLevel(6, 2);
    // An empty place in the open middle of the scene, where the ring is easy to see.
    const Vec2 empty = findPoint([&](const Vec2& p) {
        if (p.x < 300 || p.y < 250 || onButton(p))
            return false;
        for (int k = 1; k <= 10; ++k) {
            if (inSlot(k, p) || inSlot(k, p + Vec2(40, 0)) || inSlot(k, p - Vec2(40, 0)))
                return false;
        }
        return true;
    });
    ASSERT_GE(empty.x, 0);
    stepFrames(1);
    // The ring's white band lies about a third of its width from the point.
    const Vec2 onRing(empty.x + 24 * screen->getScaleMin(), empty.y);
    const int before = brightness(onRing);
    tap(empty);
    stepFrames(3);
    keep("wrong-tap");
    EXPECT_NE(brightness(onRing), before);
    stepSeconds(0.4);
    EXPECT_EQ(brightness(onRing), before);  // faded and gone

    tap(spotOnlyIn(7));
    stepFrames(5);
    keep("decoy-wobble");
    EXPECT_NE(object(7)->getRotation(), 0.0f);
    stepSeconds(0.4);
    EXPECT_EQ(object(7)->getRotation(), 0.0f);
}

}  // namespace
