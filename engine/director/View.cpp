// SPDX-License-Identifier: GPL-3.0-or-later
// Host touches in, window-coordinate touches out to the director's touch dispatcher.
//
// A finger is known from its begin to its end or cancel; each known finger has one slot
// holding its Touch. A slot is freed before the end is dispatched, so a callback already sees
// the finger lifted, and a held reference keeps the Touch alive through the call.
//
// Every host comes through here, so a coordinate that is not a finite number (NaN, an
// infinity) is dropped here once: such a begin is ignored, such a move skipped, and an end or
// cancel still ends the finger, at its last good position.
#include "engine/director/View.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

namespace {

TouchDispatcher* dispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}

bool validEvent(int count, const int ids[], const float xs[], const float ys[]) {
    return count > 0 && ids && xs && ys;
}

bool finite(float x, float y) {
    return std::isfinite(x) && std::isfinite(y);
}

}  // namespace

View& View::shared() {
    static View view;
    return view;
}

void View::setFrameSize(float width, float height) {
    if (Size(width, height) == frameSize_)
        return;
    frameSize_ = Size(width, height);
    Director::getInstance()->markFrameDirty();
}

int View::getActiveTouchCount() const {
    int active = 0;
    for (const Ptr<Touch>& touch : touches_) {
        if (touch)
            ++active;
    }
    return active;
}

int View::slotOf(int hostId) const {
    for (int slot = 0; slot < kMaxTouches; ++slot) {
        if (touches_[slot] && hostIds_[slot] == hostId)
            return slot;
    }
    return -1;
}

bool View::inBatch(const Touch* touch) const {
    for (const Touch* t : batch_) {
        if (t == touch)
            return true;
    }
    return false;
}

void View::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    if (!validEvent(count, ids, xs, ys))
        return;
    batch_.clear();
    for (int i = 0; i < count; ++i) {
        if (slotOf(ids[i]) >= 0)
            continue;  // already down: a repeated begin adds nothing
        if (!finite(xs[i], ys[i]))
            continue;
        int slot = 0;
        while (slot < kMaxTouches && touches_[slot]) ++slot;
        if (slot == kMaxTouches)
            continue;  // more fingers than we track
        Touch* touch = new Touch();
        touches_[slot] = touch;
        touch->release();  // the slot holds it
        hostIds_[slot] = ids[i];
        const Vec2 inView(xs[i], ys[i]);
        touch->startAt(ids[i], inView, convertToWindow(inView));
        batch_.push_back(touch);
    }
    if (batch_.empty())
        return;
    if (TouchDispatcher* d = dispatcher())
        d->touchesBegan(batch_);
}

void View::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    if (!validEvent(count, ids, xs, ys))
        return;
    batch_.clear();
    for (int i = 0; i < count; ++i) {
        const int slot = slotOf(ids[i]);
        if (slot < 0)
            continue;
        Touch* touch = touches_[slot].get();
        if (inBatch(touch) || !finite(xs[i], ys[i]))
            continue;
        const Vec2 inView(xs[i], ys[i]);
        touch->setTouchInfo(ids[i], inView, convertToWindow(inView));
        batch_.push_back(touch);
    }
    if (batch_.empty())
        return;
    if (TouchDispatcher* d = dispatcher())
        d->touchesMoved(batch_);
}

void View::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    finish(count, ids, xs, ys, TouchEnd::Lifted);
}

void View::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    finish(count, ids, xs, ys, TouchEnd::Cancelled);
}

void View::finish(int count, const int ids[], const float xs[], const float ys[], TouchEnd end) {
    if (!validEvent(count, ids, xs, ys))
        return;
    Ptr<Touch> held[kMaxTouches];
    int heldCount = 0;
    batch_.clear();
    for (int i = 0; i < count && heldCount < kMaxTouches; ++i) {
        const int slot = slotOf(ids[i]);
        if (slot < 0)
            continue;  // never began, or already ended
        held[heldCount] = std::move(touches_[slot]);
        if (finite(xs[i], ys[i])) {
            const Vec2 inView(xs[i], ys[i]);
            held[heldCount]->setTouchInfo(ids[i], inView, convertToWindow(inView));
        }
        batch_.push_back(held[heldCount].get());
        ++heldCount;
    }
    if (batch_.empty())
        return;
    TouchDispatcher* d = dispatcher();
    if (!d)
        return;
    if (end == TouchEnd::Cancelled) {
        d->touchesCancelled(batch_);
    } else {
        d->touchesEnded(batch_);
    }
}

void View::cancelAllTouches() {
    Ptr<Touch> held[kMaxTouches];
    batch_.clear();
    for (int slot = 0; slot < kMaxTouches; ++slot) {
        if (!touches_[slot])
            continue;
        held[slot] = std::move(touches_[slot]);
        batch_.push_back(held[slot].get());
    }
    if (batch_.empty())
        return;
    if (TouchDispatcher* d = dispatcher())
        d->touchesCancelled(batch_);
}

}  // namespace engine
