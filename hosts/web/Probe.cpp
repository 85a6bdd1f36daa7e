// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the running scene; never changes it.
#include "hosts/web/Probe.h"

#include <cstdio>
#include <sstream>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameShape.h"
#include "game/app/Language.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SettingsScreen.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"

namespace {

// Turns a text question into a small JSON text about the game at that moment. Probe::answer
// matches the question, and for "screen" and "stars" it calls a builder that looks up the running
// screen again, so no state is kept between questions. The screen's class, found by dynamic_cast,
// decides its name, its extra fields and its targets. The pieces go into one string stream with
// hand-placed commas, so a new field after the first must bring its own leading comma.
constexpr int kPopupTag = 50;

// Takes the scene's first child as the screen. The result is null when no scene runs or the scene
// is empty; the callers' dynamic_casts then give null too.
engine::Node* runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

// A button takes a tap only while it and every menu above it are enabled.
bool takesTaps(const engine::Node* node) {
    // The node's own enabled flag counts only if it is a MenuItem. A plain node with no Menu above
    // it passes, so objects that are not buttons can be targets.
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(node); item && !item->isEnabled())
        return false;
    for (const engine::Node* up = node; up; up = up->getParent()) {
        if (const auto* menu = dynamic_cast<const engine::Menu*>(up); menu && !menu->isEnabled())
            return false;
    }
    return true;
}

// A node's centre on the page (origin top-left), or nothing when it is hidden, off-screen or
// a button that does not take a tap yet.
void addTarget(std::ostringstream& out, const char* name, const engine::Node* node, bool& first) {
    if (!node || !node->isVisible() || !takesTaps(node))
        return;
    const engine::Size s = node->getContentSize();
    // The centre is given in the node's own space, so a node of 100 by 60 starts from (50, 30)
    // before its place in the world is worked in.
    const engine::Vec2 c = node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The edges still count as on screen: a centre at exactly 0 or at the full width or height is
    // kept.
    if (c.x < 0 || c.y < 0 || c.x > win.width || c.y > win.height)
        return;
    char text[96];
    // World y grows upward and page y downward, hence the subtraction: in a window 768 high, y 700
    // becomes 68.0.
    std::snprintf(text, sizeof text, "%s\"%s\":[%.1f,%.1f]", first ? "" : ",", name, c.x,
                  win.height - c.y);
    out << text;
    // Cleared only once something was written, so a skipped target leaves no stray comma before
    // the next one.
    first = false;
}

// A null screen fails each cast and ends as "none"; a screen of another class is "other". The play
// screen's name carries its number, as in "Level3".
std::string screenName(engine::Node* screen) {
    if (dynamic_cast<MainMenu*>(screen))
        return "MainMenu";
    if (dynamic_cast<LevelSelect*>(screen))
        return "LevelSelect";
    if (auto* play = dynamic_cast<PlayScreen*>(screen))
        return "Level" + std::to_string(play->getLevelNumber());
    if (dynamic_cast<SettingsScreen*>(screen))
        return "Settings";
    return screen ? "other" : "none";
}

// A popup wins over the screen below it: while one is up, the screen's own targets are not listed.
// A popup in a role other than Chooser is listed by its balloons.
void addTargets(std::ostringstream& out, engine::Node* screen, RingAlert* popup) {
    bool first = true;
    out << ",\"targets\":{";
    if (popup && popup->getRole() == RingAlert::Role::Chooser) {
        addTarget(out, "pictures", popup->getPicturesBox(2), first);
        addTarget(out, "shadows", popup->getShadowsBox(1), first);
        addTarget(out, "reading", popup->getReadingBox(2), first);
    } else if (popup) {
        for (int k = 1; k <= RingAlert::kBalloonCount; ++k)
            addTarget(out, ("balloon" + std::to_string(k)).c_str(), popup->getBalloon(k), first);
    } else if (auto* levels = dynamic_cast<LevelSelect*>(screen)) {
        for (int level = 1; level <= GameShape::kLevelCount; ++level)
            addTarget(out, ("level" + std::to_string(level)).c_str(), levels->getLevelButton(level),
                      first);
    } else if (auto* play = dynamic_cast<PlayScreen*>(screen)) {
        // Both loops read the same slots, so an object not yet accepted can appear twice at one
        // position, as "wanted1" and as "object1". A slot whose object is null is dropped by
        // addTarget.
        for (int k = 1; k <= PlayScreen::kWantedCount; ++k)
            if (!play->isAccepted(k))
                addTarget(out, ("wanted" + std::to_string(k)).c_str(),
                          play->getSlot(k).object.get(), first);
        // Every object still in the scene, wanted or not (a tap elsewhere is a wrong tap).
        for (int k = 1; k <= PlayScreen::kSlotCount; ++k)
            addTarget(out, ("object" + std::to_string(k)).c_str(), play->getSlot(k).object.get(),
                      first);
    }
    out << "}";
}

std::string describeScreen() {
    engine::Node* screen = runningScreen();
    // The popup is looked for among the screen's own children, not the scene's. A child with this
    // tag but of another class counts as no popup.
    auto* popup = dynamic_cast<RingAlert*>(screen ? screen->getChildByTag(kPopupTag) : nullptr);
    std::ostringstream out;
    out << "{\"screen\":\"" << screenName(screen) << "\",\"popup\":";
    if (!popup)
        out << "null";
    else
        out << (popup->getRole() == RingAlert::Role::Chooser ? "\"chooser\"" : "\"results\"");
    engine::Director* director = engine::Director::getInstance();
    // Frames run and frames drawn: a frame that drew nothing while no action runs is a rest.
    out << ",\"frames\":" << director->getFrameCount();
    out << ",\"drawn\":" << director->getDrawnFrameCount();
    out << ",\"moving\":" << (director->getActionManager()->hasActiveActions() ? "true" : "false");
    out << ",\"ring\":" << (engine::FocusManager::shared().isRingShown() ? "true" : "false");
    out << ",\"scanning\":" << (engine::FocusManager::shared().isScanning() ? "true" : "false");
    out << ",\"music\":"
        << (engine::AudioEngine::shared().isBackgroundMusicPlaying() ? "true" : "false");
    // This key and the two below exist only on their own screen, so a reader must allow for their
    // absence. The picture name is empty when the item or its sprite is missing.
    if (auto* title = dynamic_cast<MainMenu*>(screen)) {
        auto* item = title->getSoundItem();
        auto* picture = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
        out << ",\"soundPicture\":\"" << (picture ? picture->getFileName() : "") << "\"";
    }
    if (auto* play = dynamic_cast<PlayScreen*>(screen))
        out << ",\"wrongObjects\":" << play->getWrongObjectCount();
    if (auto* levels = dynamic_cast<LevelSelect*>(screen))
        out << ",\"waitingLevel\":" << levels->getWaitingLevel();
    addTargets(out, screen, popup);
    out << "}";
    return out.str();
}

// Gives a flat list, level by level with the ways inside each level: with two ways, the fourth
// value would be level 2's second way. Outside level select the answer is "null".
std::string describeStars() {
    auto* levels = dynamic_cast<LevelSelect*>(runningScreen());
    if (!levels)
        return "null";
    std::ostringstream out;
    out << "[";
    const char* separator = "";
    for (int level = 1; level <= GameShape::kLevelCount; ++level)
        for (WayOfPlaying way : GameShape::kWays) {
            out << separator << levels->getStar(level, way);
            separator = ",";
        }
    out << "]";
    return out.str();
}

}  // namespace

std::string Probe::answer(const std::string& question) {
    if (question == "screen")
        return describeScreen();
    if (question == "stars")
        return describeStars();
    if (question == "language")
        return "\"" + Language::shared().getCode() + "\"";
    const std::string setting = "setting:";
    // compare clips to the question's length, so a shorter question simply does not match.
    // "setting:music" leaves the key "music" after the eight characters of the prefix.
    if (question.compare(0, setting.size(), setting) == 0)
        return engine::UserDefault::shared().getBoolForKey(question.substr(setting.size()))
                   ? "true"
                   : "false";
    return "null";
}
