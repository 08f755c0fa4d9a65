#include "platform/core/time.h"

#include <algorithm>

namespace rc {

void Time::beginFrame(double realSeconds) {
    inFrame_ = true;
    const double real = std::clamp(realSeconds, 0.0, static_cast<double>(kMaxFrameReal));
    unscaledDelta_ = static_cast<float>(real);
    delta_ = static_cast<float>(real * scale_);
    time_ += real * scale_;
    unscaledTime_ += real;
    fixedAccumulator_ += real * scale_;
}

int Time::takeFixedSteps() {
    // A small tolerance keeps 60 fps frames from drifting a step late through rounding.
    constexpr double kTolerance = 1e-9;
    int steps = 0;
    while (fixedAccumulator_ + kTolerance >= kFixedDelta) {
        fixedAccumulator_ -= kFixedDelta;
        ++steps;
    }
    fixedSteps_ += steps;
    return steps;
}

}  // namespace rc
