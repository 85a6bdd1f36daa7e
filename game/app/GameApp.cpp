// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and lifecycle: the fixed order of the launch, background and foreground handlers.
#include "game/app/GameApp.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GrownUpSettings.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/store/ProgressDatabase.h"

namespace {
constexpr double kAnimationInterval = 1.0 / 60;
}

GameApp::~GameApp() = default;

bool GameApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setView(&engine::View::shared());
    director->setDisplayStats(false);
    director->setAnimationInterval(kAnimationInterval);
    // Before the title screen: its first interstitial request comes after the database work.
    createEditableCopyOfDatabaseIfNeeded();
    // Switch play as a grown-up left it (a host's command line may still change it after).
    GrownUpSettings::shared().reload();
    GrownUpSettings::shared().apply();
    SceneManager::goMainMenu();
    return true;
}

void GameApp::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::shared().pauseBackgroundMusic();
    engine::AudioEngine::shared().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (engine::UserDefault::shared().getBoolForKey(SettingsKey::SoundOn)) {
        if (!audio.isBackgroundMusicPlaying())
            audio.resumeBackgroundMusic();
    } else {
        audio.pauseBackgroundMusic();
    }
    // Effects paused by the background handler stay paused.
}

void GameApp::createEditableCopyOfDatabaseIfNeeded() {
    ProgressDatabase::setAsideIfDamaged();
    ProgressDatabase database;
    database.open(ProgressDatabase::OpenFailure::Logged);  // a failure is logged; the statements
                                                           // below then fail and are logged
    database.createAndSeed();
    database.writePendingStars();  // stars a lock, a full disk or a damaged file held back
    database.close();
}
