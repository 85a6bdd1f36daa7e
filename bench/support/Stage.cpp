#include "Stage.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/storage/FileUtils.h"

namespace qbench {

void quietEngine() {
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::shared().setSearchPaths({QUENNET_SOURCE_ASSETS});
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
}

std::unique_ptr<QuadRecorder> startRecorder(int w, int h) {
    auto offscreen = engine::Renderer::createOffscreen(w, h);
    if (!offscreen)
        return nullptr;
    auto renderer = std::make_unique<QuadRecorder>(std::move(offscreen));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::View::shared().setFrameSize(float(w), float(h));
    director->setView(&engine::View::shared());
    director->setRenderer(renderer.get());
    return renderer;
}

}  // namespace qbench
