// SPDX-License-Identifier: GPL-3.0-or-later
// The shared frame step.
#include "hosts/common/FrameStep.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"

double FrameStep::run(double seconds) {
    if (!(seconds > 0))
        seconds = 0;
    if (seconds > kLongestFrame)
        seconds = kLongestFrame;
    // A sound device opened in the background takes over the calls kept meanwhile.
    engine::AudioEngine::shared().update();
    engine::Director::getInstance()->mainLoop(float(seconds));
    return seconds;
}

double FrameStep::getInterval() const {
    return engine::Director::getInstance()->getAnimationInterval();
}
