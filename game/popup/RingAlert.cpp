// SPDX-License-Identifier: GPL-3.0-or-later
// The popup's frame: the touch claim, the scales, the fading dimmer and the invisible
// window-sized panelHolder sheet, shared by both roles; GameChooser and RoundResults build
// and run the role's content. See RingAlert.h for the states.
#include "game/popup/RingAlert.h"
#include "game/app/ScreenFactory.h"

#include <utility>

#include "engine/actions/FadeIn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameShape.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"

using engine::Vec2;

namespace {

constexpr const char* kSheetPicture = "BG_Black-ipad.png";

}  // namespace

// Creation --------------------------------------------------------------------

int RingAlert::starsFor(int wrongObjects) {
    return RoundResults::starsFor(wrongObjects);
}

bool RingAlert::isMusicSwitchAllowed() {
    return engine::UserDefault::shared().getBoolForKey(SettingsKey::SoundOn) &&
           engine::AudioEngine::shared().isBackgroundMusicPlaying();
}

RingAlert* RingAlert::create() {
    return createScreen<RingAlert>();
}

RingAlert::~RingAlert() = default;

bool RingAlert::init() {
    if (!engine::Layer::init())
        return false;
    if (GameShape::isLevel(AlertIndex)) {
        role = Role::Chooser;
        chooser = std::make_unique<GameChooser>(*this, AlertIndex);
    } else if (AlertIndex == kResultsIndex) {
        role = Role::Results;
        results = std::make_unique<RoundResults>(*this);
    } else {
        // Openers only ever set 1..12 or 15; anything else opens nothing rather than a sheet
        // that would swallow every touch with no way to close it.
        engine::log("RingAlert: no popup for AlertIndex %d", AlertIndex);
        return false;
    }

    // The touch claim: served after the menus (-128) and after priority-0 screens, swallowing.
    // The layer registers itself on entering the stage and unregisters on leaving it.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    scaleX = getXScale();
    scaleY = getYScale();
    engine::log("%f,%f", scaleX, scaleY);
    scaleMin = scaleX > scaleY ? scaleY : scaleX;

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    dimmer = makeSheet();
    if (dimmer)
        addChild(dimmer);
    panelHolder = makeSheet();
    if (!panelHolder) {
        // The results panel still needs its carrier when the sheet's picture is missing.
        panelHolder = engine::Sprite::create();
        panelHolder->setContentSize(win);
        panelHolder->setAnchorPoint(Vec2(0.5f, 0.5f));
        panelHolder->setPosition(win.width / 2, win.height / 2);
        panelHolder->setOpacity(0);
    }
    addChild(panelHolder);

    backdrop = chooser ? chooser->addBackdrop() : results->addBackdrop();

    addMenuItem();

    if (dimmer)
        dimmer->runAction(engine::FadeIn::create(kFadeSeconds));
    return true;
}

engine::Sprite* RingAlert::makeSheet() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* sheet = engine::Sprite::create(kSheetPicture);
    if (!sheet)
        return nullptr;
    sheet->setOpacity(0);
    sheet->setPosition(win.width / 2, win.height / 2);
    sheet->setTextureRect(engine::Rect(0, 0, win.width, win.height));
    return sheet;
}

float RingAlert::getXScale() const {
    return engine::Director::getInstance()->getWinSize().width * 0.0009765625f;
}

float RingAlert::getYScale() const {
    return engine::Director::getInstance()->getWinSize().height / 768.0f;
}

void RingAlert::addMenuItem() {
    if (chooser)
        chooser->build();
    else
        results->build();
}

engine::Sprite* RingAlert::getStar(int row, int k) const {
    if (chooser)
        return chooser->getStar(row, k);
    return row == 1 ? results->getStar(k) : nullptr;
}

// The roles' entry points ---------------------------------------------------------

void RingAlert::setCancelCallback(std::function<void()> callback) {
    if (chooser)
        chooser->setCancelCallback(std::move(callback));
}

void RingAlert::charAnimation(float) {
    if (chooser)
        chooser->charAnimation();
}

void RingAlert::onmnuRing1(engine::Ref*) {
    if (chooser)
        chooser->startLevel(WayOfPlaying::Pictures);
}
void RingAlert::onmnuRing2(engine::Ref*) {
    if (chooser)
        chooser->startLevel(WayOfPlaying::Shadows);
}
void RingAlert::onmnuRing3(engine::Ref*) {
    if (chooser)
        chooser->startLevel(WayOfPlaying::Reading);
}

void RingAlert::onmnuCancel(engine::Ref*) {
    if (chooser)
        chooser->cancel();
}

void RingAlert::giveStar(engine::Node* star) {
    if (results)
        results->giveStar(star);
}

void RingAlert::RemoveLevelCompletedAlert(float) {
    if (results)
        results->close();
}

// Touches -----------------------------------------------------------------------

bool RingAlert::touchBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 at = touch->getLocation();
    engine::log("%f %f", at.x, at.y);
    // Balloons are the popup's children: test them in its own space.
    if (results)
        results->popBalloonAt(convertToNodeSpace(at));
    return true;
}

void RingAlert::touchMoved(engine::Touch* touch, engine::Event*) {
    const Vec2 at = touch->getLocation();
    engine::log("%f %f", at.x, at.y);
}

void RingAlert::touchEnded(engine::Touch*, engine::Event*) {}

void RingAlert::touchCancelled(engine::Touch*, engine::Event*) {}

// Keys, a controller, a switch ---------------------------------------------

void RingAlert::collectFocusTargets(engine::FocusList& list) {
    if (chooser)
        chooser->collectFocusTargets(list);
    else if (results)
        results->collectFocusTargets(list);
}

engine::Node* RingAlert::getFocusStart() const {
    return chooser ? chooser->getFocusStart() : nullptr;
}

engine::Node* RingAlert::getFocusBackItem() const {
    return chooser ? chooser->getFocusBackItem() : nullptr;
}
