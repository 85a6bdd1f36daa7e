// SPDX-License-Identifier: GPL-3.0-or-later
// The focus: collecting the running screen's targets, moving among them, tapping them.
#include "engine/input/FocusManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/FocusProvider.h"
#include "engine/input/FocusRing.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// A scan step is due once the interval has passed, give or take the sum of frame times.
constexpr float kScanSlack = 1e-4f;

void tapAt(const Vec2& point) {
    View& view = View::shared();
    const int ids[1] = {FocusManager::kTouchId};
    const float xs[1] = {point.x};
    const float ys[1] = {view.getFrameSize().height - point.y};  // the host's y runs down
    view.handleTouchesBegin(1, ids, xs, ys);
    view.handleTouchesEnd(1, ids, xs, ys);
}

}  // namespace

FocusManager& FocusManager::shared() {
    static FocusManager manager;
    return manager;
}

// Collecting ----------------------------------------------------------------

void FocusManager::refresh() {
    const void* previousScope = scope_;
    const bool wasEmpty = list_.empty();
    list_.clear();
    providers_.clear();
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    scope_ = scene;
    list_.setWindow(director->getWinSize());
    if (scene)
        collect(scene);
    list_.sortInReadingOrder();
    if (scope_ != previousScope) {
        // A popup over the same screen: the focus it leaves is where it comes back to.
        Ptr<Node> leftBehind = std::move(beforePopup_);
        if (scope_ != scene)
            beforePopup_ = previousScope == scene ? focused_ : leftBehind;
        chosen_ = false;
        hasLastCentre_ = false;
        scanElapsed_ = 0;
        firstStop_ = true;
        group_ = -1;
        const int back = scope_ == scene ? list_.indexOf(leftBehind.get()) : -1;
        if (back >= 0) {
            focusIndex(back);
            chosen_ = true;
        }
    }
    if (wasEmpty && !list_.empty()) {
        // The screen offers its targets only now (its buttons have settled): a fresh start.
        scanElapsed_ = 0;
        firstStop_ = true;
    }
    reconcile();
    updateGroups();
}

// In drawing order, so a popup (drawn later) comes after the screen it covers.
void FocusManager::collect(Node* node) {
    if (!node->isVisible())
        return;
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) collect(children[i]);
    if (auto* provider = dynamic_cast<FocusProvider*>(node)) {
        if (provider->isFocusModal()) {
            list_.clear();
            providers_.clear();
            scope_ = node;
        }
        list_.setProvider(provider);
        provider->collectFocusTargets(list_);
        list_.setProvider(nullptr);
        providers_.push_back(provider);
    }
    for (; i < children.size(); ++i) collect(children[i]);
}

int FocusManager::startIndex() const {
    for (auto it = providers_.rbegin(); it != providers_.rend(); ++it) {
        const int start = list_.indexOf((*it)->getFocusStart());
        if (start >= 0)
            return start;
    }
    for (int i = 0; i < list_.size(); ++i) {
        bool isBack = false;
        for (const FocusProvider* provider : providers_)
            isBack = isBack || provider->getFocusBackItem() == list_.at(i).node.get();
        if (!isBack)
            return i;
    }
    return list_.empty() ? -1 : 0;
}

void FocusManager::reconcile() {
    const int current = list_.indexOf(focused_.get());
    if (!chosen_) {
        const int start = startIndex();
        if (start >= 0 && start != current)
            focusIndex(start);
        else if (start < 0)
            focused_.reset();
        return;
    }
    if (current >= 0) {
        lastCentre_ = FocusList::worldCentre(focused_.get());
        return;
    }
    if (list_.empty()) {
        focused_.reset();  // the last place is kept for when targets come back
        return;
    }
    // The focused target went (found, hidden, covered): the next one gets the longer time.
    firstStop_ = true;
    int nearest = startIndex();
    if (hasLastCentre_) {
        float best = -1;
        for (int i = 0; i < list_.size(); ++i) {
            const float d = FocusList::worldCentre(list_.at(i).node.get()).distance(lastCentre_);
            if (best < 0 || d < best) {
                best = d;
                nearest = i;
            }
        }
    }
    focusIndex(nearest);
}

void FocusManager::focusIndex(int index) {
    const FocusTarget& target = list_.at(index);
    Ptr<Node> node = target.node;
    const bool changed = focused_.get() != node.get();
    focused_ = node;
    if (target.scrollable && target.provider)
        target.provider->revealFocusTarget(node.get());
    lastCentre_ = FocusList::worldCentre(node.get());
    hasLastCentre_ = true;
    if (!changed)
        return;
    scanElapsed_ = 0;  // whatever moved the ring, its time on the new stop starts now
    // A scan step needs no swelling to be seen, and would keep the screen redrawing most of
    // the time.
    if (ring_ && !scanning_)
        ring_->restartPulse();
    sound(target);
}

// What the player hears as the ring lands: the target's name where it has one, else (while
// scanning) a soft tick.
void FocusManager::sound(const FocusTarget& target) {
    if (!shown_ || !target.provider)
        return;
    std::string speech;
    if (!(scanning_ && (!scanVoice_ || isBetweenGroups())))
        speech = target.provider->getFocusSpeech(target.node.get());
    if (!speech.empty()) {
        // The provider may say it itself (the host's voice, in the game's language).
        if (!target.provider->speakFocus(target.node.get()))
            AudioEngine::shared().playEffect(speech);
    } else if (scanning_ && scanTicks_ && !tickSound_.empty())
        AudioEngine::shared().playEffect(tickSound_);
}

// Groups ----------------------------------------------------------------------

int FocusManager::groupOf(int index) const {
    const FocusTarget& target = list_.at(index);
    return target.provider ? target.provider->getFocusGroup(target.node.get()) : 0;
}

void FocusManager::updateGroups() {
    groupIds_.clear();
    for (int i = 0; i < list_.size(); ++i) {
        if (!scanStops(i))
            continue;
        const int group = groupOf(i);
        if (std::find(groupIds_.begin(), groupIds_.end(), group) == groupIds_.end())
            groupIds_.push_back(group);
    }
    groupsActive_ = scanning_ && scanGroups_ && groupIds_.size() >= 2;
    if (!groupsActive_ || std::find(groupIds_.begin(), groupIds_.end(), group_) == groupIds_.end())
        group_ = -1;
}

bool FocusManager::getFocusBox(Rect& box) const {
    if (!shown_ || !focused_)
        return false;
    box = FocusList::worldBounds(focused_.get());
    const int current = list_.indexOf(focused_.get());
    if (!isBetweenGroups() || current < 0)
        return true;
    const int group = groupOf(current);
    float minX = box.getMinX(), minY = box.getMinY(), maxX = box.getMaxX(), maxY = box.getMaxY();
    for (int i = 0; i < list_.size(); ++i) {
        if (!scanStops(i) || groupOf(i) != group)
            continue;
        const Rect r = FocusList::worldBounds(list_.at(i).node.get());
        minX = std::min(minX, r.getMinX());
        minY = std::min(minY, r.getMinY());
        maxX = std::max(maxX, r.getMaxX());
        maxY = std::max(maxY, r.getMaxY());
    }
    box = Rect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

int FocusManager::getScanLapLength() const {
    if (groupsActive_ && group_ < 0)
        return int(groupIds_.size());
    int stops = 0;
    for (int i = 0; i < list_.size(); ++i)
        stops += scanStops(i) && (group_ < 0 || groupOf(i) == group_);
    return stops;
}

bool FocusManager::scanPaused() const {
    for (const FocusProvider* provider : providers_) {
        if (provider->isFocusScanPaused())
            return true;
    }
    return false;
}

// Keys and buttons ----------------------------------------------------------

void FocusManager::install() {
    if (!ring_)
        ring_ = FocusRing::create();
    Director* director = Director::getInstance();
    if (ring_ && director->getOverlay() != ring_.get())
        director->setOverlay(ring_.get());
}

void FocusManager::showRing() {
    install();
    if (shown_)
        return;
    shown_ = true;
    refresh();
    if (ring_)
        ring_->restartPulse();
}

void FocusManager::step(int by) {
    refresh();
    const int count = list_.size();
    if (count == 0)
        return;
    const int current = list_.indexOf(focused_.get());
    if (current < 0) {
        focusIndex(startIndex());
        chosen_ = true;
        return;
    }
    focusIndex(((current + by) % count + count) % count);
    chosen_ = true;
}

void FocusManager::moveNext() {
    if (!shown_) {
        showRing();
        return;
    }
    step(+1);
}

void FocusManager::movePrevious() {
    if (!shown_) {
        showRing();
        return;
    }
    step(-1);
}

void FocusManager::move(FocusDirection direction) {
    if (!shown_) {
        showRing();
        return;
    }
    refresh();
    const int next = list_.indexInDirection(list_.indexOf(focused_.get()), direction);
    if (next >= 0) {
        focusIndex(next);
        chosen_ = true;
    }
}

bool FocusManager::activate() {
    if (!shown_) {
        showRing();
        return false;
    }
    refresh();
    int index = list_.indexOf(focused_.get());
    if (index < 0 || list_.at(index).action != FocusAction::Tap)
        return false;
    if (list_.at(index).scrollable && list_.at(index).provider) {
        // A row may have glided since the focus came: bring it back, and measure again.
        list_.at(index).provider->revealFocusTarget(focused_.get());
        refresh();
        index = list_.indexOf(focused_.get());
        if (index < 0)
            return false;
    }
    const Ptr<Node> hold = focused_;  // the tap may free the screen
    if (FocusProvider* provider = list_.at(index).provider) {
        if (provider->takeFocusActivation(focused_.get()))
            return true;
    }
    tapAt(list_.tapPoint(index));
    return true;
}

FocusBack FocusManager::back() {
    refresh();
    for (auto it = providers_.rbegin(); it != providers_.rend(); ++it) {
        if (Node* item = (*it)->getFocusBackItem()) {
            int index = list_.indexOf(item);
            // A back item the screen does not offer to the ring now (rows still flying in)
            // still answers the back key, where a finger could tap it.
            auto* menuItem = dynamic_cast<MenuItem*>(item);
            auto* menu = dynamic_cast<Menu*>(item->getParent());
            const bool live = (!menuItem || menuItem->isEnabled()) &&
                              (!menu || (menu->isEnabled() && menu->isTouchEnabled()));
            if (index < 0 && live && list_.add(item))
                index = list_.size() - 1;
            if (index < 0 || list_.at(index).action != FocusAction::Tap)
                return FocusBack::Nothing;
            if (!(*it)->takeFocusActivation(item))
                tapAt(list_.tapPoint(index));
            return FocusBack::Tapped;
        }
        if ((*it)->isFocusRoot())
            return FocusBack::LeaveApp;
    }
    return FocusBack::Nothing;
}

void FocusManager::noticePointerInput() {
    if (!scanning_)
        shown_ = false;
}

bool FocusManager::pressQuitKey() {
    install();  // the ring draws the hold, shown or not
    if (clock_ - lastQuitPress_ <= kQuitHoldSeconds) {
        quitRequested_ = true;
        return true;
    }
    lastQuitPress_ = clock_;
    quitHeld_ = true;
    quitHeldFor_ = 0;
    return false;
}

void FocusManager::releaseQuitKey() {
    quitHeld_ = false;
    quitHeldFor_ = 0;
}

float FocusManager::getQuitHoldProgress() const {
    return quitHeld_ ? std::min(1.0f, quitHeldFor_ / kQuitHoldSeconds) : 0.0f;
}

// One switch ----------------------------------------------------------------

void FocusManager::setScanning(bool scanning) {
    scanning_ = scanning;
    scanElapsed_ = 0;
    firstStop_ = true;
    group_ = -1;
    if (scanning)
        showRing();
}

void FocusManager::setScanInterval(float seconds) {
    if (!(seconds > 0))
        return;
    scanInterval_ = seconds;
}

bool FocusManager::pressSwitch() {
    if (!shown_) {
        showRing();
        return false;
    }
    refresh();
    // A screen that takes no taps now, or a press too soon after the last: nothing at all.
    if (scanPaused() || list_.indexOf(focused_.get()) < 0)
        return false;
    if (clock_ - lastAccepted_ + kScanSlack < acceptDelay_)
        return false;
    lastAccepted_ = clock_;
    scanElapsed_ = 0;
    groupStops_ = 0;
    firstStop_ = false;  // a whole interval from the press (a find sets it again)
    if (groupsActive_ && group_ < 0) {
        // Into the group the ring is around, at its first stop.
        group_ = groupOf(list_.indexOf(focused_.get()));
        firstStop_ = true;
        return true;
    }
    return activate();
}

bool FocusManager::scanStops(int index) const {
    const FocusTarget& target = list_.at(index);
    if (target.action == FocusAction::Tap)
        return true;
    // A target only to be read out is a stop when it has something to say.
    return scanVoice_ && target.provider &&
           !target.provider->getFocusSpeech(target.node.get()).empty();
}

void FocusManager::scanStep() {
    const int count = list_.size();
    if (count == 0)
        return;
    ++scanSteps_;
    firstStop_ = false;
    chosen_ = true;
    const int current = list_.indexOf(focused_.get());
    if (current < 0) {
        focusIndex(startIndex());
        return;
    }
    if (groupsActive_ && group_ < 0) {
        // On to the next group: the ring goes around it, the focus on its first stop.
        const auto at = std::find(groupIds_.begin(), groupIds_.end(), groupOf(current));
        const size_t next =
            at == groupIds_.end() ? 0 : (size_t(at - groupIds_.begin()) + 1) % groupIds_.size();
        for (int i = 0; i < count; ++i) {
            if (scanStops(i) && groupOf(i) == groupIds_[next]) {
                const bool moved = list_.at(i).node.get() != focused_.get();
                focusIndex(i);
                if (!moved)
                    sound(list_.at(i));
                return;
            }
        }
        return;
    }
    if (group_ >= 0 && ++groupStops_ >= getScanLapLength()) {
        // A whole lap of the group without a press: back to stepping between groups.
        group_ = -1;
        groupStops_ = 0;
        for (int i = 0; i < count; ++i) {
            if (scanStops(i) && groupOf(i) == groupOf(current)) {
                focusIndex(i);
                sound(list_.at(i));
                return;
            }
        }
        return;
    }
    for (int k = 1; k <= count; ++k) {
        const int next = (current + k) % count;
        if (!scanStops(next) || (group_ >= 0 && groupOf(next) != group_))
            continue;
        focusIndex(next);
        return;
    }
}

// Frame ---------------------------------------------------------------------

void FocusManager::update(float dt) {
    if (dt > 0)
        clock_ += dt;
    if (quitHeld_ && dt > 0) {
        quitHeldFor_ += dt;
        if (quitHeldFor_ + kScanSlack >= kQuitHoldSeconds) {
            quitHeld_ = false;
            quitRequested_ = true;
        }
    }
    if (!shown_)
        return;
    refresh();
    if (!scanning_)
        return;
    if (scanPaused()) {
        // The stop after the pause is a fresh start.
        scanElapsed_ = 0;
        firstStop_ = true;
        return;
    }
    scanElapsed_ += dt;
    const float due = scanInterval_ * (firstStop_ ? kFirstStopFactor : 1.0f);
    if (scanElapsed_ + kScanSlack >= due) {
        scanElapsed_ = 0;
        scanStep();
    }
}

void FocusManager::reset() {
    Director* director = Director::getInstance();
    if (ring_ && director->getOverlay() == ring_.get())
        director->setOverlay(nullptr);
    ring_.reset();
    shown_ = false;
    scanning_ = false;
    scanInterval_ = kDefaultScanInterval;
    scanElapsed_ = 0;
    scanGroups_ = false;
    acceptDelay_ = kDefaultAcceptDelay;
    scanVoice_ = true;
    scanTicks_ = true;
    tickSound_.clear();
    clock_ = 0;
    lastAccepted_ = -1e9f;
    firstStop_ = true;
    scanSteps_ = 0;
    groupsActive_ = false;
    group_ = -1;
    groupStops_ = 0;
    groupIds_.clear();
    quitHeld_ = false;
    quitHeldFor_ = 0;
    lastQuitPress_ = -1e9f;
    quitRequested_ = false;
    chosen_ = false;
    scope_ = nullptr;
    focused_.reset();
    hasLastCentre_ = false;
    beforePopup_.reset();
    list_.clear();
    providers_.clear();
}

}  // namespace engine
