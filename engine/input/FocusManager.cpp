// The focus: collecting the running screen's targets, moving among them, tapping them.
#include "engine/input/FocusManager.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/FocusProvider.h"
#include "engine/input/FocusRing.h"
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
        const int back = scope_ == scene ? list_.indexOf(leftBehind.get()) : -1;
        if (back >= 0) {
            focusIndex(back);
            chosen_ = true;
        }
    }
    reconcile();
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
    // A scan step needs no swelling to be seen, and would keep the screen redrawing most of
    // the time.
    if (ring_ && !scanning_)
        ring_->restartPulse();
    if (shown_ && target.provider && !target.provider->speakFocus(node.get())) {
        const std::string speech = target.provider->getFocusSpeech(node.get());
        if (!speech.empty())
            AudioEngine::shared().playEffect(speech);
    }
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

void FocusManager::step(int by, bool skipFocusOnly) {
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
    for (int k = 1; k <= count; ++k) {
        const int next = ((current + by * k) % count + count) % count;
        if (skipFocusOnly && list_.at(next).action == FocusAction::FocusOnly)
            continue;
        focusIndex(next);
        chosen_ = true;
        return;
    }
}

void FocusManager::moveNext() {
    if (!shown_) {
        showRing();
        return;
    }
    step(+1, false);
}

void FocusManager::movePrevious() {
    if (!shown_) {
        showRing();
        return;
    }
    step(-1, false);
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
    tapAt(list_.tapPoint(index));
    return true;
}

FocusBack FocusManager::back() {
    refresh();
    for (auto it = providers_.rbegin(); it != providers_.rend(); ++it) {
        if (Node* item = (*it)->getFocusBackItem()) {
            const int index = list_.indexOf(item);
            if (index < 0 || list_.at(index).action != FocusAction::Tap)
                return FocusBack::Nothing;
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

// One switch ----------------------------------------------------------------

void FocusManager::setScanning(bool scanning) {
    scanning_ = scanning;
    scanElapsed_ = 0;
    if (scanning)
        showRing();
}

void FocusManager::setScanInterval(float seconds) {
    if (!(seconds > 0))
        return;
    scanInterval_ = seconds;
}

bool FocusManager::pressSwitch() {
    const bool tapped = activate();
    scanElapsed_ = 0;
    return tapped;
}

// Frame ---------------------------------------------------------------------

void FocusManager::update(float dt) {
    if (!shown_)
        return;
    refresh();
    if (!scanning_ || scanPaused())
        return;
    scanElapsed_ += dt;
    if (scanElapsed_ + kScanSlack >= scanInterval_) {
        scanElapsed_ = 0;
        step(+1, true);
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
    chosen_ = false;
    scope_ = nullptr;
    focused_.reset();
    hasLastCentre_ = false;
    beforePopup_.reset();
    list_.clear();
    providers_.clear();
}

}  // namespace engine
