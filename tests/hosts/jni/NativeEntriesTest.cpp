// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's native init entry without a JVM: the first surface starts the one GameApp,
// a later one only restores drawing state. (tests/hosts drives the same entries from Java.)
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/menus/MainMenu.h"
#include "tests/support/GameFixture.h"

extern "C" {
void Java_com_tavrel_quennet_GameRenderer_nativeInit(JNIEnv*, jobject, jint, jint);
void Java_com_tavrel_quennet_GameRenderer_nativeRender(JNIEnv*, jobject);
jint JNI_OnLoad(JavaVM*, void*);
}

namespace {

class NativeEntriesTest : public qtest::GameFixture {};

// One test: the process's one GameApp can be made only once.
TEST_F(NativeEntriesTest, SecondSurfaceRestoresStateAndCreatesNothing) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();  // as in a new process: no view yet
    ASSERT_FALSE(director->hasView());

    Java_com_tavrel_quennet_GameRenderer_nativeInit(nullptr, nullptr, 800, 600);
    engine::Application* app = engine::Application::getInstance();
    ASSERT_NE(dynamic_cast<GameApp*>(app), nullptr);
    EXPECT_TRUE(director->hasView());
    EXPECT_EQ(director->getWinSize().width, 800.0f);
    EXPECT_EQ(director->getWinSize().height, 600.0f);
    Java_com_tavrel_quennet_GameRenderer_nativeRender(nullptr, nullptr);
    engine::Scene* title = director->getRunningScene();
    ASSERT_NE(title, nullptr);
    EXPECT_NE(findFirst<MainMenu>(), nullptr);
    EXPECT_EQ(hostCallCount("showInterStitial"), 1);
    EXPECT_EQ(engine::NotificationCenter::shared().getPostCount("event_come_to_foreground"), 0);

    Java_com_tavrel_quennet_GameRenderer_nativeInit(nullptr, nullptr, 800, 600);
    EXPECT_EQ(engine::Application::getInstance(), app);
    EXPECT_EQ(engine::NotificationCenter::shared().getPostCount("event_come_to_foreground"), 1);
    EXPECT_EQ(director->getNextScene(), nullptr);
    Java_com_tavrel_quennet_GameRenderer_nativeRender(nullptr, nullptr);
    EXPECT_EQ(director->getRunningScene(), title);
    EXPECT_EQ(hostCallCount("showInterStitial"), 1);
    EXPECT_GE(director->getFrameCount(), 2u);
}

// A host offering sizes no surface can have (a surface not laid out yet, a broken one): said
// once, nothing started, and the first good size starts the game as the first surface would.
TEST_F(NativeEntriesTest, BadSizesLogOnceAndALaterGoodSizeStartsTheGame) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    clearLog();
    const int sizes[][2] = {{0, 0}, {-5, 600}, {800, -1}, {20000, 20000}, {0, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        Java_com_tavrel_quennet_GameRenderer_nativeInit(nullptr, nullptr, size[0], size[1]);
        Java_com_tavrel_quennet_GameRenderer_nativeRender(nullptr, nullptr);
        EXPECT_FALSE(director->hasView());
    }
    int said = 0;
    for (const std::string& line : logLines())
        said += line.rfind("nativeInit: no surface of", 0) == 0;
    EXPECT_EQ(said, 1);

    Java_com_tavrel_quennet_GameRenderer_nativeInit(nullptr, nullptr, 640, 480);
    ASSERT_NE(dynamic_cast<GameApp*>(engine::Application::getInstance()), nullptr);
    EXPECT_EQ(director->getWinSize().width, 640.0f);
    Java_com_tavrel_quennet_GameRenderer_nativeRender(nullptr, nullptr);
    EXPECT_NE(findFirst<MainMenu>(), nullptr) << "the title screen runs and is drawn";
    EXPECT_GE(director->getDrawnFrameCount(), 1u);
}

TEST_F(NativeEntriesTest, LoadReportsJni14) {
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x00010004);
}

}  // namespace
