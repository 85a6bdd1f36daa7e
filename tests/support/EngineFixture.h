// SPDX-License-Identifier: GPL-3.0-or-later
// Test harness: a director with an off-screen view of any size, a fresh writable directory,
// the captured log, the recording audio backend, a fixed random seed and a fake clock.
// Time only moves when a test steps frames (1/60 s each), and the fake clock moves with it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
class NullAudioBackend;
class Node;
class Renderer;
class Scene;
class Sprite;
}  // namespace engine

namespace qtest {

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr uint32_t kSeed = 1234;

    void SetUp() override;     // 1024x768, see useWindowSize
    void TearDown() override;  // resets every engine singleton, removes the writable directory

    // Re-creates the view and the off-screen renderer at another size (call before building).
    void useWindowSize(int width, int height);
    engine::Size windowSize() const;

    // Frames do not draw by default (tests that look at pixels switch it on); saveScreenshot and
    // pixelAt draw the current state when frames do not.
    void setDrawing(bool enabled);

    // Time ----------------------------------------------------------------
    void stepFrames(int frames);
    void stepSeconds(double seconds);  // rounds to whole frames
    int64_t nowMicroseconds() const { return clockMicros_; }

    // Touches, in window coordinates (origin bottom-left, y up) -------------
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    void tap(float x, float y, int id = 0);  // down + up, no frame between
    void tap(const engine::Vec2& p) { tap(p.x, p.y); }
    // down, `steps` moves (a frame after each), up.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, int id = 0);
    // The window position of a node's centre (its content rectangle's middle).
    static engine::Vec2 centreOf(const engine::Node* node);

    // Finding nodes (depth first, the running scene by default) ------------
    engine::Scene* runningScene() const;
    engine::Node* findByTag(int tag, engine::Node* root = nullptr) const;
    std::vector<engine::Sprite*> findByPicture(const std::string& fileName,
                                               engine::Node* root = nullptr) const;
    template <class T>
    T* findFirst(engine::Node* root = nullptr) const;

    // Output ----------------------------------------------------------------
    // Draws one frame if none was drawn, then writes the last frame as PNG.
    bool saveScreenshot(const std::string& path);
    bool pixelAt(int x, int y, uint8_t rgba[4]);  // window coordinates, of the last frame
    const std::vector<std::string>& logLines() const { return *log_; }
    bool logContains(const std::string& text) const;  // some line contains text
    int logCount(const std::string& line) const;      // lines equal to line
    void clearLog() { log_->clear(); }
    engine::NullAudioBackend& audio() const;
    const std::string& writableDir() const { return writableDir_; }
    engine::Renderer* renderer() const { return renderer_.get(); }

    // A restart of the app on the same writable directory: drops the scenes, every engine
    // singleton's state and the settings cache, keeping the files.
    void simulateRestart();

    // Depth first, parents before children, in drawing order.
    static void forEachNode(engine::Node* root, const std::function<void(engine::Node*)>& visit);

  private:
    void resetEngine();
    void collect(engine::Node* node, const std::string& fileName,
                 std::vector<engine::Sprite*>& out) const;
    engine::Node* findTag(engine::Node* node, int tag) const;

    std::unique_ptr<engine::Renderer> renderer_;
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::string writableDir_;
    int64_t clockMicros_ = 1'000'000'000;
    bool drewFrame_ = false;
};

template <class T>
T* EngineFixture::findFirst(engine::Node* root) const {
    T* found = nullptr;
    forEachNode(root ? root : static_cast<engine::Node*>(runningScene()),
                [&found](engine::Node* n) {
                    if (!found)
                        found = dynamic_cast<T*>(n);
                });
    return found;
}

}  // namespace qtest
