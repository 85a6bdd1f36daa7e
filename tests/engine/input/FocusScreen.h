// SPDX-License-Identifier: GPL-3.0-or-later
// A screen for the focus tests: a layer that offers its own menu's items and any extra nodes
// as targets, with a back item, a start, speech and a scroll hook set by the test. Its item
// presses and reveals go into a shared journal.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/FocusList.h"
#include "engine/input/FocusProvider.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "tests/engine/input/RecordingLayer.h"

namespace qtest {

class FocusScreen : public engine::Layer, public engine::FocusProvider {
  public:
    struct Extra {
        engine::Node* node;
        engine::FocusAction action;
        bool scrollable;
    };

    static FocusScreen* create(std::shared_ptr<Journal> journal) {
        auto* screen = new FocusScreen();
        screen->journal = std::move(journal);
        screen->init();
        screen->menu = engine::Menu::create();
        screen->menu->setPosition(0, 0);
        screen->addChild(screen->menu, 1);
        screen->autorelease();
        return screen;
    }

    // A menu item covering `box` (window coordinates); a press writes "pressed NAME".
    engine::MenuItem* addItem(const std::string& name, const engine::Rect& box) {
        auto* item = new engine::MenuItem();
        item->initWithTarget(this, engine::menuHandler(&FocusScreen::pressed));
        item->autorelease();
        item->setContentSize(box.size);
        item->setPosition(box.getMidX(), box.getMidY());
        names[item] = name;
        menu->addChild(item);
        return item;
    }
    // A plain node covering `box`, offered after the menu's items.
    engine::Node* addNode(const std::string& name, const engine::Rect& box,
                          engine::FocusAction action = engine::FocusAction::Tap,
                          bool scrollable = false) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(box.size);
        node->setPosition(box.origin);
        names[node] = name;
        addChild(node);
        extras.push_back({node, action, scrollable});
        return node;
    }
    std::string nameOf(const engine::Node* node) const {
        auto it = names.find(node);
        return it == names.end() ? "?" : it->second;
    }

    void pressed(engine::Ref* sender) {
        journal->push_back("pressed " + nameOf(static_cast<engine::Node*>(sender)));
    }

    void collectFocusTargets(engine::FocusList& list) override {
        list.addMenu(menu);
        for (const Extra& e : extras) list.add(e.node, e.action, e.scrollable);
    }
    bool isFocusModal() const override { return modal; }
    engine::Node* getFocusStart() const override { return start; }
    engine::Node* getFocusBackItem() const override { return backItem; }
    bool isFocusRoot() const override { return root; }
    bool isFocusScanPaused() const override { return scanPaused; }
    std::string getFocusSpeech(const engine::Node* target) const override {
        auto it = speech.find(target);
        return it == speech.end() ? std::string() : it->second;
    }
    void revealFocusTarget(engine::Node* target) override {
        journal->push_back("reveal " + nameOf(target));
        if (onReveal)
            onReveal(target);
    }

    std::shared_ptr<Journal> journal;
    engine::Menu* menu = nullptr;
    std::vector<Extra> extras;
    std::map<const engine::Node*, std::string> names;
    std::map<const engine::Node*, std::string> speech;
    bool modal = false;
    bool root = false;
    bool scanPaused = false;
    engine::Node* start = nullptr;
    engine::Node* backItem = nullptr;
    std::function<void(engine::Node*)> onReveal;
};

}  // namespace qtest
