// SPDX-License-Identifier: GPL-3.0-or-later
// Scene switching: run first, replace afterwards, at the next frame; levels store their number.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/play/Levels.h"
#include "tests/support/GameFixture.h"

namespace {

// Tells when the scene it was added to is freed.
class Sentinel : public engine::Node {
  public:
    // The flag belongs to the caller and must outlive this node, because the destructor writes
    // through the pointer.
    explicit Sentinel(bool* freed) : freed_(freed) {}
    ~Sentinel() override { *freed_ = true; }

  private:
    bool* freed_;
};

void watch(engine::Scene* scene, bool* freed) {
    auto* sentinel = new Sentinel(freed);
    scene->addChild(sentinel);
    // Drops the creator's reference, leaving the scene's child list as the only owner. Without it
    // the sentinel would outlive its scene and the flag would never be set.
    sentinel->release();
}

// A screen is the first child of its scene. A null or empty scene gives null, and dynamic_cast of
// null is null too, so the type checks in the tests fail cleanly instead of crashing.
engine::Node* screenOf(engine::Scene* scene) {
    return scene && scene->getChildrenCount() > 0 ? scene->getChildren()[0] : nullptr;
}

// Gives 0 until a level has been stored, which the out-of-range test relies on.
int storedLevel() {
    return engine::UserDefault::shared().getIntegerForKey(SettingsKey::LevelNumberOfGame);
}

class SceneManagerTest : public qtest::GameFixture {};

// Does not call startGame(), so no scene is running yet and the first go() takes the path that
// runs a scene instead of replacing one.
TEST_F(SceneManagerTest, FirstCallRunsTheSceneLaterCallsReplaceIt) {
    engine::Director* director = engine::Director::getInstance();
    engine::Layer* first = engine::Layer::create();
    SceneManager::go(first);
    // The call only queues the scene: it is the next scene until a frame is stepped, and only then
    // the running one.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    ASSERT_NE(director->getNextScene(), nullptr);
    EXPECT_TRUE(director->isAnimating());
    stepFrames(1);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(screenOf(director->getRunningScene()), first);
    EXPECT_EQ(first->getZOrder(), 0);

    engine::Scene* before = director->getRunningScene();
    engine::Layer* second = engine::Layer::create();
    SceneManager::go(second);
    EXPECT_EQ(director->getRunningScene(), before);
    stepFrames(1);
    EXPECT_EQ(screenOf(director->getRunningScene()), second);
    // The second screen arrives in a scene of its own; had it been added to the first scene, there
    // would be two children.
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 1u);
}

TEST_F(SceneManagerTest, AFailedFactoryLeavesTheRunningScreen) {
    startGame();
    engine::Scene* before = engine::Director::getInstance()->getRunningScene();
    // Null stands for a create() that failed. It must not queue an empty scene, so no next scene
    // appears and two more frames change nothing.
    SceneManager::go(nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
    stepFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), before);
}

TEST_F(SceneManagerTest, GoLevel7StoresTheNumberAndFreesTheOldSceneAtTheNextFrame) {
    startGame();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* old = director->getRunningScene();
    bool freed = false;
    watch(old, &freed);

    SceneManager::goLevel7();
    // The number is stored during the call, a frame before the level's screen is running.
    EXPECT_EQ(storedLevel(), 7);
    EXPECT_FALSE(freed) << "freed inside the call";
    EXPECT_EQ(director->getRunningScene(), old);
    // Reads through the old pointer, which is valid only because the swap has not happened yet.
    // After the step below, the sentinel's flag is the only thing left to ask.
    EXPECT_TRUE(old->isRunning());

    stepFrames(1);
    EXPECT_TRUE(freed);
    EXPECT_NE(dynamic_cast<Level7*>(screenOf(director->getRunningScene())), nullptr);
}

TEST_F(SceneManagerTest, TheSameLevelTwiceGivesTwoScreensTheFirstFreedAtTheSwap) {
    startGame();
    engine::Director* director = engine::Director::getInstance();
    SceneManager::goLevel3();
    stepFrames(1);
    engine::Node* first = screenOf(director->getRunningScene());
    ASSERT_NE(dynamic_cast<Level3*>(first), nullptr);
    bool freed = false;
    // The sentinel shows that the first scene really went away. Comparing screen addresses could
    // mislead, since a new Level3 may be allocated where the freed one was.
    watch(director->getRunningScene(), &freed);

    SceneManager::goLevel3();
    EXPECT_FALSE(freed);
    stepFrames(1);
    EXPECT_TRUE(freed);
    EXPECT_NE(dynamic_cast<Level3*>(screenOf(director->getRunningScene())), nullptr);
}

TEST_F(SceneManagerTest, GoLevelOpensTheNumberedScreen) {
    startGame();
    // Entry n - 1 recognises the screen of level n, so the order must follow the level numbers:
    // goLevel(12) is checked by is[11].
    const std::function<bool(engine::Node*)> is[] = {
        [](engine::Node* n) { return dynamic_cast<Level1*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level2*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level3*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level4*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level5*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level6*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level7*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level8*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level9*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level10*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level11*>(n) != nullptr; },
        [](engine::Node* n) { return dynamic_cast<Level12*>(n) != nullptr; },
    };
    // Each round expects a different stored number from the one before, so a goLevel() that failed
    // to store would be caught by the value left over.
    for (int n = 12; n >= 1; --n) {
        SceneManager::goLevel(n);
        EXPECT_EQ(storedLevel(), n);
        stepFrames(1);
        EXPECT_TRUE(is[n - 1](screenOf(engine::Director::getInstance()->getRunningScene())))
            << "Level" << n;
    }
}

TEST_F(SceneManagerTest, GoLevelOutsideOneToTwelveDoesNothing) {
    startGame();
    engine::Scene* before = engine::Director::getInstance()->getRunningScene();
    // 0 and 13 lie just outside the range on either side. For 0 the stored number would look the
    // same either way, so the check for a queued scene is what decides that case.
    for (int n : {0, 13, -1}) {
        SceneManager::goLevel(n);
        EXPECT_EQ(storedLevel(), 0) << n;
        EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr) << n;
    }
    stepFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), before);
}

// The final count proves the rebuilding: a title screen kept and shown again would leave it at 1,
// because the request is made while building. Each switch gets its own frame so that it takes
// effect before the next.
TEST_F(SceneManagerTest, EveryVisitBuildsANewScreen) {
    startGame();
    engine::Director* director = engine::Director::getInstance();
    SceneManager::goLevelSelect();
    stepFrames(1);
    EXPECT_NE(dynamic_cast<LevelSelect*>(screenOf(director->getRunningScene())), nullptr);
    SceneManager::goMainMenu();
    stepFrames(1);
    EXPECT_NE(dynamic_cast<MainMenu*>(screenOf(director->getRunningScene())), nullptr);
    SceneManager::goLevelSelect();
    stepFrames(1);
    SceneManager::goMainMenu();
    stepFrames(1);
    // Each title screen asks for an interstitial when it is built: start-up and two returns.
    EXPECT_EQ(hostCallCount("showInterStitial"), 3);
}

}  // namespace
