// SPDX-License-Identifier: GPL-3.0-or-later
// Test harness: a deterministic engine on an off-screen surface.
#include "tests/support/EngineFixture.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/View.h"
#include "engine/input/FocusManager.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameIdentity.h"

namespace qtest {

namespace fs = std::filesystem;

void EngineFixture::SetUp() {
    // mkdtemp replaces the X's in place, so the template has to be a writable array.
    char pattern[] = "/tmp/quennet-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    writableDir_ = std::string(dir) + "/";

    // The sink keeps its own share of the line buffer instead of capturing the fixture, so the
    // buffer exists for as long as the sink does.
    auto lines = log_;
    engine::setLogSink([lines](const std::string& line) { lines->push_back(line); });

    GameIdentity::use();  // as every host does first
    engine::FileUtils::shared().reset();
    engine::FileUtils::shared().setWritablePath(writableDir_);
    engine::FileUtils::shared().setSearchPaths({QUENNET_SOURCE_ASSETS});
    // The reload follows the new writable path, so settings cached by an earlier test in this
    // process are not carried over.
    engine::UserDefault::shared().reload();

    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    engine::Random::shared().seed(kSeed);
    // The clock source reads through a pointer into this fixture, so each advance in stepFrames
    // shows at once, and TearDown has to remove the source before the fixture goes.
    const int64_t* micros = &clockMicros_;
    engine::Clock::setSource([micros] { return *micros; });

    useWindowSize(1024, 768);
    // Most tests look at no pixels; drawing 1024x768 in software each frame is their main cost.
    setDrawing(false);
}

void EngineFixture::TearDown() {
    // Scenes go first, while the audio backend, clock source and log sink that their nodes may
    // still use are in place. The directory goes last.
    resetEngine();
    engine::AudioEngine::shared().reset();
    engine::Clock::setSource(nullptr);
    engine::setLogSink(nullptr);
    engine::FileUtils::shared().reset();
    // With an error_code, a failed removal is ignored instead of throwing out of the teardown.
    std::error_code ignored;
    fs::remove_all(writableDir_, ignored);
}

// Touches are cancelled while the nodes receiving them still exist, then the director lets go of
// its scenes. The pool is drained last, to release what the earlier steps left in it. renderer_ is
// untouched, so textures are dropped while their renderer is alive.
void EngineFixture::resetEngine() {
    engine::View::shared().cancelAllTouches();
    engine::Director::getInstance()->reset();
    engine::FocusManager::shared().reset();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
}

void EngineFixture::useWindowSize(int width, int height) {
    engine::Director* director = engine::Director::getInstance();
    // The director holds a bare pointer, so it is detached before the assignment below destroys
    // the old renderer.
    director->setRenderer(nullptr);
    renderer_ = engine::Renderer::createOffscreen(width, height);
    ASSERT_NE(renderer_, nullptr) << "off-screen renderer";
    engine::View::shared().setFrameSize(float(width), float(height));
    director->setView(&engine::View::shared());
    director->setRenderer(renderer_.get());
    // The new surface holds no picture yet, so the next screenshot or pixel read has to draw
    // first.
    drewFrame_ = false;
}

engine::Size EngineFixture::windowSize() const {
    return engine::Director::getInstance()->getWinSize();
}

void EngineFixture::simulateRestart() {
    // The size is read before the reset, so that the restarted engine gets the same window. The
    // fake clock and captured log run on, while the random sequence begins again from kSeed.
    const engine::Size size = windowSize();
    resetEngine();
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    engine::UserDefault::shared().reload();
    engine::Random::shared().seed(kSeed);
    useWindowSize(int(size.width), int(size.height));
}

void EngineFixture::setDrawing(bool enabled) {
    engine::Director::getInstance()->setDrawingEnabled(enabled);
}

// Time ------------------------------------------------------------------

void EngineFixture::stepFrames(int frames) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the loop runs, so code in the frame reads the new time. The step
        // is rounded up from 16666.67: 60 frames add 1,000,020 microseconds.
        clockMicros_ += 16667;  // the frame's 1/60 s, as the wall clock would see it
        director->mainLoop(kFrame);
    }
    if (frames > 0 && director->isDrawingEnabled())
        drewFrame_ = true;
}

void EngineFixture::stepSeconds(double seconds) {
    // For example, 0.5 s gives 30 frames, 0.02 s (1.2 frames) gives one, and 0.008 s (0.48) gives
    // none.
    stepFrames(int(std::lround(seconds * 60.0)));
}

// Touches ---------------------------------------------------------------

namespace {
// Shared path of the four touch calls: the member pointer picks the view's handler, which takes
// arrays, so one touch goes as arrays of length 1.
void send(void (engine::View::*handler)(int, const int[], const float[], const float[]), float x,
          float y, int id) {
    engine::View& view = engine::View::shared();
    const int ids[1] = {id};
    const float xs[1] = {x};
    // In a window 768 high, a test's y of 100 is sent as 668.
    const float ys[1] = {view.getFrameSize().height - y};  // the host's y-down coordinates
    (view.*handler)(1, ids, xs, ys);
}
}  // namespace

void EngineFixture::touchDown(float x, float y, int id) {
    send(&engine::View::handleTouchesBegin, x, y, id);
}
void EngineFixture::touchMove(float x, float y, int id) {
    send(&engine::View::handleTouchesMove, x, y, id);
}
void EngineFixture::touchUp(float x, float y, int id) {
    send(&engine::View::handleTouchesEnd, x, y, id);
}
void EngineFixture::touchCancel(float x, float y, int id) {
    send(&engine::View::handleTouchesCancel, x, y, id);
}

void EngineFixture::tap(float x, float y, int id) {
    touchDown(x, y, id);
    touchUp(x, y, id);
}

void EngineFixture::drag(engine::Vec2 from, engine::Vec2 to, int steps, int id) {
    touchDown(from.x, from.y, id);
    for (int i = 1; i <= steps; ++i) {
        // t ends at exactly 1, so the last move already lands on the target before the release.
        // From x 0 to 100 in 10 steps, the moves go to 10, 20 and so on up to 100. With zero steps
        // the loop is skipped, leaving a press and a release with no frame between.
        const float t = float(i) / float(steps);
        touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, id);
        stepFrames(1);
    }
    touchUp(to.x, to.y, id);
}

engine::Vec2 EngineFixture::centreOf(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    // The point is in the node's own space, so a 100x40 node passes (50, 20), and the conversion
    // applies the transforms of the node and its parents.
    return node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
}

// Finding ---------------------------------------------------------------

engine::Scene* EngineFixture::runningScene() const {
    engine::Director* director = engine::Director::getInstance();
    // A scene waiting to replace the running one wins, so a test can search it before the next
    // frame makes the switch.
    return director->getNextScene() ? director->getNextScene() : director->getRunningScene();
}

// The callback cannot end the walk: findFirst merely ignores later matches, whereas findTag has
// its own recursion so that it can stop at the first one.
void EngineFixture::forEachNode(engine::Node* root,
                                const std::function<void(engine::Node*)>& visit) {
    if (!root)
        return;
    visit(root);
    for (engine::Node* child : root->getChildren()) forEachNode(child, visit);
}

engine::Node* EngineFixture::findTag(engine::Node* node, int tag) const {
    if (!node)
        return nullptr;
    if (node->getTag() == tag)
        return node;
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = findTag(child, tag))
            return found;
    }
    return nullptr;
}

engine::Node* EngineFixture::findByTag(int tag, engine::Node* root) const {
    // With neither a root nor a scene, findTag receives null and returns null.
    return findTag(root ? root : runningScene(), tag);
}

void EngineFixture::collect(engine::Node* node, const std::string& fileName,
                            std::vector<engine::Sprite*>& out) const {
    // The name must match exactly, and the sprites come out in the order of the walk.
    forEachNode(node, [&](engine::Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        if (sprite && sprite->getFileName() == fileName)
            out.push_back(sprite);
    });
}

std::vector<engine::Sprite*> EngineFixture::findByPicture(const std::string& fileName,
                                                          engine::Node* root) const {
    std::vector<engine::Sprite*> out;
    collect(root ? root : runningScene(), fileName, out);
    return out;
}

// Output ----------------------------------------------------------------

bool EngineFixture::saveScreenshot(const std::string& path) {
    engine::Director* director = engine::Director::getInstance();
    // Without frame drawing, draw the state as it is now.
    if (!drewFrame_ || !director->isDrawingEnabled())
        director->drawScene();
    // This matters only while frames draw: later calls then reuse the picture. With drawing off,
    // each call draws again and so shows changes made since the last one.
    drewFrame_ = true;
    return renderer_ && renderer_->saveFramePng(path);
}

bool EngineFixture::pixelAt(int x, int y, uint8_t rgba[4]) {
    engine::Director* director = engine::Director::getInstance();
    // Without frame drawing, draw the state as it is now.
    if (!drewFrame_ || !director->isDrawingEnabled())
        director->drawScene();
    drewFrame_ = true;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!renderer_ || !renderer_->readPixels(pixels, w, h))
        return false;
    // At height 768, y 0 is row 767 and y 767 is row 0.
    const int row = h - 1 - y;  // window y is up, rows go down
    // Checked before indexing; a point outside the picture returns false and leaves rgba as it
    // was.
    if (x < 0 || x >= w || row < 0 || row >= h)
        return false;
    // Four bytes per pixel, rows end to end: x 2 in row 1 of a 1024-wide picture starts at byte
    // (1024 + 2) * 4 = 4104.
    const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
    for (int i = 0; i < 4; ++i) rgba[i] = p[i];
    return true;
}

bool EngineFixture::logContains(const std::string& text) const {
    for (const std::string& line : *log_) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

int EngineFixture::logCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : *log_) n += (l == line) ? 1 : 0;
    return n;
}

engine::NullAudioBackend& EngineFixture::audio() const {
    auto* backend =
        dynamic_cast<engine::NullAudioBackend*>(engine::AudioEngine::shared().getBackend());
    // The cast also gives null when another kind of backend is set, so a fresh one is installed
    // and the reference is valid. simulateRestart replaces the backend, so references taken
    // earlier must be fetched again.
    if (!backend) {
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
        backend =
            static_cast<engine::NullAudioBackend*>(engine::AudioEngine::shared().getBackend());
    }
    return *backend;
}

}  // namespace qtest
