// SPDX-License-Identifier: GPL-3.0-or-later
// A layer that writes every touch call it gets into a shared journal, e.g. "A began 0", and
// can claim touches or run a hook from inside a call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace qtest {

using Journal = std::vector<std::string>;

// Each callback writes its line before it runs its hook, so the journal keeps the order of
// delivery even when a hook removes layers or switches touches off.
class RecordingLayer : public engine::Layer {
  public:
    // The caller gets an autoreleased layer and must give it to a parent or the dispatcher before
    // the pool empties.
    static RecordingLayer* create(const std::string& name, std::shared_ptr<Journal> journal) {
        auto* layer = new RecordingLayer();
        layer->name = name;
        layer->journal = std::move(journal);
        layer->init();
        layer->autorelease();
        return layer;
    }
    // The flag is written through a raw pointer, so the variable it points to must outlive the
    // layer.
    ~RecordingLayer() override {
        if (destroyed)
            *destroyed = true;
    }

    // The claim is worked out after the hook, so a hook may change it, and the layer must still be
    // alive when the hook returns. An empty claims function declines the touch.
    bool touchBegan(engine::Touch* touch, engine::Event*) override {
        note("began", touch);
        if (onBegan)
            onBegan(touch);
        return claims && claims(touch);
    }
    void touchMoved(engine::Touch* touch, engine::Event*) override {
        note("moved", touch);
        if (onMoved)
            onMoved(touch);
    }
    void touchEnded(engine::Touch* touch, engine::Event*) override {
        note("ended", touch);
        if (onEnded)
            onEnded(touch);
    }
    void touchCancelled(engine::Touch* touch, engine::Event*) override { note("cancelled", touch); }
    void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) override {
        noteAll("touchesBegan", touches);
    }
    void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) override {
        noteAll("touchesMoved", touches);
    }
    void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) override {
        noteAll("touchesEnded", touches);
    }
    void touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event*) override {
        noteAll("touchesCancelled", touches);
    }

    std::string name;
    std::shared_ptr<Journal> journal;
    // Claims every touch unless a test replaces it.
    std::function<bool(engine::Touch*)> claims = [](engine::Touch*) { return true; };
    std::function<void(engine::Touch*)> onBegan;
    std::function<void(engine::Touch*)> onMoved;
    std::function<void(engine::Touch*)> onEnded;
    bool* destroyed = nullptr;

  private:
    void note(const char* what, engine::Touch* touch) {
        journal->push_back(name + " " + what + " " + std::to_string(touch->getId()));
    }
    // Writes one line per call, not per touch: fingers 2 and 3 together give "S touchesBegan 2 3",
    // which tells one call from two.
    void noteAll(const char* what, const std::vector<engine::Touch*>& touches) {
        std::string line = name + " " + what;
        for (engine::Touch* t : touches) line += " " + std::to_string(t->getId());
        journal->push_back(line);
    }
};

}  // namespace qtest
