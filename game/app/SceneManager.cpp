// SPDX-License-Identifier: GPL-3.0-or-later
// Scene switching: each change builds the screen afresh and hands a new scene to the director.
#include "game/app/SceneManager.h"

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameShape.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SettingsScreen.h"
#include "game/play/Levels.h"

namespace {

// "LevelNumberOfGame" is written before the play screen exists: the results popup reads it.
template <class Screen>
void openLevel(int number) {
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelNumberOfGame, number);
    // The number is stored before create() runs. The other way round, the screen would be built
    // while the store still held the previous level's number.
    SceneManager::go(Screen::create());
}

}  // namespace

void SceneManager::go(engine::Layer* layer) {
    if (!layer)
        return;  // its factory failed: the running screen stays
    // The layer cannot run by itself, so it gets a scene of its own for each change. If none can
    // be made, the layer stays unattached and the running screen remains.
    engine::Scene* scene = engine::Scene::create();
    if (!scene)
        return;
    scene->addChild(layer, 0);
    engine::Director* director = engine::Director::getInstance();
    // Only a director with nothing running yet, as at the game's start, takes the runWithScene
    // branch; every later change replaces the scene that is there.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void SceneManager::goMainMenu() {
    go(MainMenu::create());
}

void SceneManager::goLevelSelect() {
    go(LevelSelect::create());
}

void SceneManager::goSettings() {
    go(SettingsScreen::create());
}

void SceneManager::goLevel1() {
    openLevel<Level1>(1);
}
void SceneManager::goLevel2() {
    openLevel<Level2>(2);
}
void SceneManager::goLevel3() {
    openLevel<Level3>(3);
}
void SceneManager::goLevel4() {
    openLevel<Level4>(4);
}
void SceneManager::goLevel5() {
    openLevel<Level5>(5);
}
void SceneManager::goLevel6() {
    openLevel<Level6>(6);
}
void SceneManager::goLevel7() {
    openLevel<Level7>(7);
}
void SceneManager::goLevel8() {
    openLevel<Level8>(8);
}
void SceneManager::goLevel9() {
    openLevel<Level9>(9);
}
void SceneManager::goLevel10() {
    openLevel<Level10>(10);
}
void SceneManager::goLevel11() {
    openLevel<Level11>(11);
}
void SceneManager::goLevel12() {
    openLevel<Level12>(12);
}

void SceneManager::goLevel(int number) {
    // Position decides the level: index 0 is level 1, so goLevel(7) calls entry 6, goLevel7. The
    // assertion below checks only the number of entries, not their order, so a new level's
    // function must be added at its own place.
    static void (*const levels[])() = {goLevel1, goLevel2,  goLevel3,  goLevel4,
                                       goLevel5, goLevel6,  goLevel7,  goLevel8,
                                       goLevel9, goLevel10, goLevel11, goLevel12};
    static_assert(sizeof levels / sizeof levels[0] == GameShape::kLevelCount, "one per level");
    // The range test must come before the subtraction: 0 would read entry -1, and 13 would read
    // one past the end.
    if (GameShape::isLevel(number))
        levels[number - 1]();
}
