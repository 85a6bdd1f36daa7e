// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stage.h"

#include <stdlib.h>

#include <map>
#include <string>

#include "AllocationCounter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"

namespace qbench {

void quietEngine() {
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::shared().setSearchPaths({QUENNET_SOURCE_ASSETS});
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
}

// Returns null before touching the director when there is no off-screen renderer. The director
// gets only a bare pointer, so the caller must keep the recorder alive while the director uses it.
std::unique_ptr<QuadRecorder> startRecorder(int w, int h) {
    auto offscreen = engine::Renderer::createOffscreen(w, h);
    if (!offscreen)
        return nullptr;
    findSdlLibraries();
    auto renderer = std::make_unique<QuadRecorder>(std::move(offscreen));
    engine::Director* director = engine::Director::getInstance();
    // Reset comes first, because it would drop a view and renderer set earlier.
    director->reset();
    engine::View::shared().setFrameSize(float(w), float(h));
    director->setView(&engine::View::shared());
    director->setRenderer(renderer.get());
    return renderer;
}

std::unique_ptr<QuadRecorder> startRoundStage(const char* name, int w, int h) {
    // One directory per name for the whole process, so repeated runs of a benchmark share it.
    static std::map<std::string, std::string> dirs;
    std::string& dir = dirs[name];
    if (dir.empty()) {
        std::string pattern = std::string("/tmp/quennet-bench-") + name + "-XXXXXX";
        // mkdtemp fills in the X's within pattern itself and returns null on failure, in which
        // case /tmp is used.
        const char* made = mkdtemp(pattern.data());
        dir = std::string(made ? made : "/tmp") + "/";
    }
    quietEngine();  // the screens' debug lines
    engine::FileUtils::shared().setWritablePath(dir);
    engine::UserDefault::shared().reload();
    // Set after reload, which could otherwise replace it with the stored value.
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 1);
    // A fixed seed gives each start the same random sequence, so runs are comparable.
    engine::Random::shared().seed(1234);
    return startRecorder(w, h);
}

// Call it before destroying the recorder, which the director still points to. The director lets go
// of its state first, then the cache and the pool drop their references.
void stopStage() {
    engine::View::shared().cancelAllTouches();
    engine::Director::getInstance()->reset();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    engine::AudioEngine::shared().reset();
    // These globals live outside the engine singletons, so they are put back by hand, or one
    // benchmark's leftovers would reach the next.
    TAG_IS_TOUCH_ENABLED = 1;
    AlertIndex = 0;
    engine::setLogSink(nullptr);
}

}  // namespace qbench
