// SPDX-License-Identifier: GPL-3.0-or-later
// What the running scene shows, compared frame to frame.
#include "hosts/desktop/StateReport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/menus/LevelSelect.h"
#include "game/popup/RingAlert.h"

namespace {

// Compares what the running scene shows with what was last logged and writes a line for each
// difference. afterFrame() does this once per call, with helpers that name a node's class, the
// popup and the number of usable buttons. Screen, popup and window changes set presentPending_,
// which holds back the "still" line until a frame has been drawn. The order of the checks is the
// order of the lines in the log, so moving one changes what a waiting reader sees first.
std::string classNameOf(const engine::Node* node) {
    if (!node)
        return "none";
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

std::string popupOf(engine::Node* screen) {
    if (!screen)
        return "none";
    // The cast yields null both when no child has the tag and when the tagged child is of another
    // class, so either reads as "none".
    auto* popup = dynamic_cast<RingAlert*>(screen->getChildByTag(LevelSelect::kPopupTag));
    if (!popup)
        return "none";
    return popup->getRole() == RingAlert::Role::Chooser ? "Chooser" : "Results";
}

// Enabled menu items in enabled menus under visible parents.
int countButtons(const engine::Node* node) {
    // Returning here drops the whole subtree: a visible button under a hidden parent is not
    // counted.
    if (!node || !node->isVisible())
        return 0;
    if (const auto* menu = dynamic_cast<const engine::Menu*>(node); menu && !menu->isEnabled())
        return 0;
    const auto* item = dynamic_cast<const engine::MenuItem*>(node);
    int count = item && item->isEnabled() ? 1 : 0;
    for (const engine::Node* child : node->getChildren()) count += countButtons(child);
    return count;
}

}  // namespace

void StateReport::afterFrame(const engine::Size& windowPixels) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    engine::Node* layer =
        scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    bool changed = false;
    const std::string screen = classNameOf(layer);
    // screen_ starts empty and classNameOf() gives at least "none", so the first call always logs
    // a screen.
    if (screen != screen_) {
        screen_ = screen;
        engine::log("State: screen %s", screen_.c_str());
        changed = true;
    }
    const std::string popup = popupOf(layer);
    if (popup != popup_) {
        popup_ = popup;
        engine::log("State: popup %s", popup_.c_str());
        changed = true;
    }
    if (windowPixels.width != window_.width || windowPixels.height != window_.height) {
        window_ = windowPixels;
        engine::log("State: window %dx%d", int(window_.width), int(window_.height));
        changed = true;
    }
    // A running total, so a rise since the last call means this frame drew: 41 then 41 keeps a
    // change pending, 41 then 42 reports it as presented.
    const unsigned long drawn = director->getDrawnFrameCount();
    if (changed) {
        presentPending_ = true;
        stillSaid_ = false;
    }
    // A frame swaps in a new scene and runs the callbacks before it draws, so the change shows
    // in this frame if it drew, else in the next one drawn.
    if (presentPending_ && drawn > drawnBefore_) {
        presentPending_ = false;
        engine::log("State: presented %s", screen_.c_str());
    }
    const engine::FocusManager& focus = engine::FocusManager::shared();
    // With the ring hidden the focus counts as null, so hiding it is logged as a move to "none"
    // and raises the count too.
    const engine::Node* focused = focus.isRingShown() ? focus.getFocusedNode() : nullptr;
    if (focused != focused_) {
        focused_ = focused;
        ++focusMoves_;
        engine::log("State: focus %d %s", focusMoves_, classNameOf(focused).c_str());
    }
    const int buttons = countButtons(layer);
    // buttons_ starts at -1, so even a first count of 0 is logged.
    if (buttons != buttons_) {
        buttons_ = buttons;
        engine::log("State: buttons %s %d", screen_.c_str(), buttons_);
        stillSaid_ = false;  // so a rest is always said after the buttons it rests with
    }
    // Both parts are needed: an action may be running in a frame that drew nothing, and a frame
    // may be drawn with no action running.
    const bool still = !director->getActionManager()->hasActiveActions() && drawn == drawnBefore_;
    // Updated only after both comparisons with the old total; any earlier and no frame would ever
    // seem drawn.
    drawnBefore_ = drawn;
    if (!presentPending_ && still && !stillSaid_) {
        stillSaid_ = true;
        engine::log("State: still %s", screen_.c_str());
    } else if (!still) {
        stillSaid_ = false;  // moving again: the next rest is said again
    }
}
