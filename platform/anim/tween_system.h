#pragma once
// Tweens of an object's local rotation (toward Euler angles) and local scale, over scaled
// seconds: a paused game (time scale 0) holds them.
//
// Rules:
//  - A tween is keyed by (target object, property). A new tween on the same key replaces the
//    running one, starting from wherever the target is now; the replaced one never completes.
//    Tweens of different properties of one object run side by side.
//  - The start value is read when the tween is made. Each Euler angle turns the short way
//    (at most 180 degrees), and the last step sets the exact target.
//  - A tween holds while its target is inactive in the hierarchy and goes on when it is
//    active again. A destroyed target drops its tween without completing it.
//  - On completion the callback runs, then the binding, after the frame's tween pass, so a
//    completion may start new tweens.
//  - Ease::Linear unless asked; Ease::InOutSine is slow at both ends, Ease::OutQuad slows
//    toward the end.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/value.h"

namespace rc {

enum class TweenProperty { LocalRotation, LocalScale };
enum class Ease { Linear, InOutSine, OutQuad };

/// A started tween; 0 is none.
using TweenId = uint64_t;

struct TweenOptions {
    Ease ease = Ease::Linear;
    std::function<void()> onComplete{};  ///< runs once, when the target value is reached
    Binding onCompleteCall{};            ///< called after onComplete, if it has a target
};

/// The eased fraction for a linear fraction t in [0, 1].
float applyEase(Ease ease, float t);

class TweenSystem : public EngineSystem {
public:
    TweenId tweenLocalRotation(Object& target, Vec3 targetEuler, float seconds,
                               TweenOptions options = {});
    TweenId tweenLocalScale(Object& target, Vec3 targetScale, float seconds,
                            TweenOptions options = {});

    bool isTweening(const Object& target, TweenProperty property) const;
    /// Stops a tween without completing it; false if there was none.
    bool cancel(const Object& target, TweenProperty property);
    void cancelAll(const Object& target);
    size_t tweenCount() const { return tweens_.size(); }

    /// Advances every tween by `dt` scaled seconds.
    void update(float dt) override;
    void sceneUnloading() override { tweens_.clear(); }

private:
    struct Tween {
        TweenId id = 0;
        const Object* key = nullptr;
        Ref<Object> target;
        TweenProperty property = TweenProperty::LocalScale;
        Vec3 from{0, 0, 0};
        Vec3 to{0, 0, 0};  // for rotation: the target Euler angles
        Vec3 delta{0, 0, 0};
        float seconds = 0;
        float elapsed = 0;
        TweenOptions options;
    };
    TweenId add(Tween tween);

    std::vector<Tween> tweens_;
    TweenId next_ = 1;
};

/// Starts a tween through the engine's TweenSystem; 0 (and nothing moves) without one.
TweenId tweenLocalRotation(Engine& engine, Object& target, Vec3 targetEuler, float seconds,
                           TweenOptions options = {});
TweenId tweenLocalScale(Engine& engine, Object& target, Vec3 targetScale, float seconds,
                        TweenOptions options = {});

}  // namespace rc
