#pragma once
// Game time. The frame loop advances it; scripts read it through engine().time().

#include <cstdint>

namespace rc {

class Time {
public:
    static constexpr float kFixedDelta = 0.02f;     ///< scaled seconds per physics step
    static constexpr float kMaxFrameReal = 0.333f;  ///< real frame time is capped at this

    /// Multiplier of real time; 0 stops scaled time, delayed calls, routines and physics.
    float timeScale() const { return scale_; }
    void setTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

    /// Scaled seconds of this frame (the fixed step while physics runs).
    float deltaTime() const { return inFixedStep_ ? kFixedDelta : delta_; }
    /// Real seconds of this frame, capped.
    float unscaledDeltaTime() const { return unscaledDelta_; }
    /// Scaled seconds since start.
    float time() const { return static_cast<float>(time_); }
    double timePrecise() const { return time_; }
    /// Real seconds since start.
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimePrecise() const { return unscaledTime_; }
    /// Frames completed since start.
    uint64_t frameCount() const { return frame_; }
    /// Physics steps taken since start.
    uint64_t fixedStepCount() const { return fixedSteps_; }
    bool inFixedStep() const { return inFixedStep_; }
    /// True from beginFrame to endFrame: false while a scene loads between frames.
    bool inFrame() const { return inFrame_; }

    // Driven by the engine's frame loop.
    void beginFrame(double realSeconds);
    int takeFixedSteps();  ///< fixed steps due this frame, from accumulated scaled time
    /// Drops the part of a step accumulated so far, so the next scene's steps fall on its
    /// frames as they would in a fresh run.
    void resetFixedPhase() { fixedAccumulator_ = 0; }
    void setInFixedStep(bool on) { inFixedStep_ = on; }
    void endFrame() {
        ++frame_;
        inFrame_ = false;
    }

private:
    float scale_ = 1;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    uint64_t frame_ = 0;
    uint64_t fixedSteps_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
};

}  // namespace rc
