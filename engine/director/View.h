// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface as the engine sees it: its size in pixels, and the touches the host
// reports on it (origin top-left), converted to window coordinates (origin bottom-left).
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch;

class View {
  public:
    static constexpr int kMaxTouches = 10;

    static View& shared();

    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    Vec2 convertToWindow(const Vec2& inView) const {
        return Vec2(inView.x, frameSize_.height - inView.y);
    }

    // One call per host event; ids are the host's finger ids. Unknown ids in move/end/cancel
    // are ignored (a release without a begin does nothing); an 11th finger is ignored.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    // Ends every finger still down as cancelled (used when the app goes to the background).
    void cancelAllTouches();
    int getActiveTouchCount() const;

  private:
    View() = default;
    enum class TouchEnd { Lifted, Cancelled };
    void finish(int count, const int ids[], const float xs[], const float ys[], TouchEnd end);
    int slotOf(int hostId) const;
    bool inBatch(const Touch* touch) const;

    Size frameSize_;
    Ptr<Touch> touches_[kMaxTouches];
    int hostIds_[kMaxTouches] = {};
    std::vector<Touch*> batch_;
};

}  // namespace engine
