// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the action and scheduler tests: a running scene and a probe node that records its
// callbacks, so a test can check what ran, in which order, and that freed nodes stay freed.
#pragma once

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace qtest {

class Probe : public engine::Node {
  public:
    static Probe* create(std::vector<std::string>* events, const std::string& name) {
        Probe* probe = new Probe();
        probe->events_ = events;
        probe->name_ = name;
        probe->init();
        probe->autorelease();
        return probe;
    }
    ~Probe() override {
        if (freed_)
            *freed_ = true;
    }
    void watchFree(bool* freed) { freed_ = freed; }

    void record(const std::string& what) { events_->push_back(name_ + "." + what); }
    void a() { record("a"); }
    void b() { record("b"); }
    void c() { record("c"); }
    void withNode(engine::Node* node) { record(node == this ? "self" : "other"); }
    void removeMe() {
        record("remove");
        removeFromParent();
    }
    void tick(float dt) {
        record("tick");
        lastDt = dt;
    }
    void tock(float) { record("tock"); }
    void update(float dt) override {
        record("update");
        lastDt = dt;
    }

    float lastDt = 0;

  private:
    std::vector<std::string>* events_ = nullptr;
    std::string name_;
    bool* freed_ = nullptr;
};

class TimelineTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        stepFrames(1);  // the scene enters; from here on, frame n of a test is its n-th step
        events_.clear();
    }

    // A probe in the running scene (so its actions and schedules are not paused).
    Probe* addProbe(const std::string& name = "p") {
        Probe* probe = Probe::create(&events_, name);
        scene_->addChild(probe);
        return probe;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events_) n += e == event ? 1 : 0;
        return n;
    }
    // One frame with an arbitrary dt, as a slow device would deliver it.
    static void stepBy(float dt) { engine::Director::getInstance()->mainLoop(dt); }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> events_;
};

}  // namespace qtest
