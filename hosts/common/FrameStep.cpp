// The shared frame step.
#include "hosts/common/FrameStep.h"

#include "engine/director/Director.h"

double FrameStep::run(double seconds) {
    if (!(seconds > 0))
        seconds = 0;
    if (seconds > kLongestFrame)
        seconds = kLongestFrame;
    engine::Director::getInstance()->mainLoop(float(seconds));
    return seconds;
}

double FrameStep::getInterval() const {
    return engine::Director::getInstance()->getAnimationInterval();
}
