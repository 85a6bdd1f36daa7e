// SPDX-License-Identifier: GPL-3.0-or-later
// Opens real play screens on the off-screen director and finds spots to tap on them.
#include "tests/game/play/PlayFixture.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "game/play/Levels.h"

namespace qtest {

// Puts real play screens under the director, behind a renderer wrapper that can hold back drawing,
// and works out tap points from where objects and buttons stand. SetUp has to come first, as it
// installs the wrapper; openLevel or show then sets screen_, which the slot and button helpers
// read. The spot finders go through findPoint, handing it conditions built from inSlot and
// onButton.
void PlayFixture::SetUp() {
    EngineFixture::SetUp();
    // The wrapper is built around the renderer of the base fixture, so the base SetUp has to run
    // before this.
    quiet_ = std::make_unique<QuietRenderer>(renderer());
    engine::Director::getInstance()->setRenderer(quiet_.get());
}

void PlayFixture::TearDown() {
    // The director was given a plain pointer to the wrapper, so the wrapper is released only after
    // the base has shut down.
    EngineFixture::TearDown();
    quiet_.reset();
}

void PlayFixture::drawFrames(bool drawing) {
    if (quiet_)
        quiet_->setDrawing(drawing);
}

PlayScreen* PlayFixture::createLevel(int level) {
    return createLevelScreen(level);
}

PlayScreen* PlayFixture::openLevel(int level, int mode, uint32_t seed) {
    // Mode and seed are set before the screen is created, so that its creation already works with
    // them.
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, mode);
    engine::Random::shared().seed(seed);
    return show(createLevel(level));
}

PlayScreen* PlayFixture::show(PlayScreen* screen) {
    // Set even when null, so a failed creation does not leave the helpers on the previous screen.
    screen_ = screen;
    if (!screen)
        return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    engine::Director* director = engine::Director::getInstance();
    // The first screen of a test starts the director; later ones replace the running scene.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    stepFrames(1);
    return screen;
}

engine::Sprite* PlayFixture::object(int k) const {
    return screen_->getSlot(k).object.get();
}

bool PlayFixture::inSlot(int k, const engine::Vec2& p) const {
    const engine::Sprite* o = object(k);
    if (!o || !o->isVisible())
        return false;
    const engine::Rect box = o->getBoundingBox();
    // An object shrunk to nothing is no target, even for a point right on it.
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}

bool PlayFixture::onButton(const engine::Vec2& p) const {
    engine::Menu* menu = screen_->getHudMenu();
    for (engine::Node* child : menu->getChildren()) {
        // Children that are not menu items give null here and are passed over, as are items hidden
        // or scaled to 0.
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (item && item->isVisible() && item->getScale() > 0 && item->rect().containsPoint(p))
            return true;
    }
    return false;
}

engine::Vec2 PlayFixture::findPoint(const std::function<bool(const engine::Vec2&)>& accept) const {
    const engine::Size size = windowSize();
    // Goes row by row from y = 2, left to right, so the result is the same each time for the same
    // screen.
    for (float y = 2; y < size.height; y += 4) {
        for (float x = 2; x < size.width; x += 4) {
            if (accept(engine::Vec2(x, y)))
                return engine::Vec2(x, y);
        }
    }
    return engine::Vec2(-1, -1);
}

engine::Vec2 PlayFixture::emptySpot() const {
    return findPoint([this](const engine::Vec2& p) {
        for (int k = 1; k <= PlayScreen::kSlotCount; ++k) {
            if (inSlot(k, p))
                return false;
        }
        return !onButton(p);
    });
}

engine::Vec2 PlayFixture::spotOnlyIn(int k) const {
    return findPoint([this, k](const engine::Vec2& p) {
        if (!inSlot(k, p) || onButton(p))
            return false;
        // Objects' boxes may overlap, so a point that another slot also holds is turned down.
        for (int j = 1; j <= PlayScreen::kSlotCount; ++j) {
            if (j != k && inSlot(j, p))
                return false;
        }
        return true;
    });
}

void PlayFixture::findSlot(int k) {
    tap(slotCentre(k));
    stepSeconds(1.2);
}

void PlayFixture::findAllWanted() {
    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) findSlot(k);
}

// The condition is asked before each step, so 0 means it held already. With a limit of 2 it is
// asked after 0, 1 and 2 frames.
int PlayFixture::stepUntil(const std::function<bool()>& done, int limit) {
    for (int frames = 0; frames <= limit; ++frames) {
        if (done())
            return frames;
        stepFrames(1);
    }
    return -1;
}

int PlayFixture::storedWrongObject() const {
    return engine::UserDefault::shared().getIntegerForKey(SettingsKey::WrongObject);
}

}  // namespace qtest
