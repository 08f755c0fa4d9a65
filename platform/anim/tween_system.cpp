/*
 * Keeps the running tweens in one list, with one entry per object and property, and writes their
 * values into the targets' transforms on each update. The two member functions that start a tween
 * read the current value, work out the delta and hand the record to add(), which overwrites the
 * entry with the same key or appends a new one. update() drops dead and finished entries, and runs
 * the completions only after its walk through the list.
 */
#include "platform/anim/tween_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/object.h"

namespace rc {

namespace {
// Wraps the difference into (-180, 180]. From 350 to 10, fmod gives -340 and adding 360 makes it
// +20; an exact half turn comes out as +180 either way.
float shortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
}  // namespace

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutSine:
            // The cosine falls from 1 to -1 as t goes from 0 to 1, so t = 0.25 gives about 0.146
            // and t = 0.5 gives 0.5.
            return 0.5f - 0.5f * std::cos(glm::pi<float>() * t);
        case Ease::OutQuad:
            // Half the time covers three quarters of the way: t = 0.5 gives 0.75.
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

TweenId TweenSystem::add(Tween tween) {
    tween.id = next_++;
    // An infinite or NaN length would never count as done; as 0, the tween finishes on the first
    // update that finds its target active.
    if (!std::isfinite(tween.seconds) || tween.seconds < 0) tween.seconds = 0;
    for (auto& t : tweens_) {
        if (t.key == tween.key && t.property == tween.property) {
            t = std::move(tween);
            return t.id;
        }
    }
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

TweenId TweenSystem::tweenLocalRotation(Object& target, Vec3 targetEuler, float seconds,
                                        TweenOptions options) {
    Tween t;
    // The raw address is only compared, never dereferenced; update() reaches the object through
    // the Ref.
    t.key = &target;
    t.target = target.ref();
    t.property = TweenProperty::LocalRotation;
    t.from = target.transform().localEulerAngles();
    t.to = targetEuler;
    // The delta may lead past the 0 to 360 range: from 350 toward 10 the angle runs up to 370, and
    // the last step then writes 10.
    t.delta = {shortestTurn(t.from.x, targetEuler.x), shortestTurn(t.from.y, targetEuler.y),
               shortestTurn(t.from.z, targetEuler.z)};
    t.seconds = seconds;
    t.options = std::move(options);
    return add(std::move(t));
}

TweenId TweenSystem::tweenLocalScale(Object& target, Vec3 targetScale, float seconds,
                                     TweenOptions options) {
    Tween t;
    t.key = &target;
    t.target = target.ref();
    t.property = TweenProperty::LocalScale;
    t.from = target.transform().localScale();
    t.to = targetScale;
    t.delta = targetScale - t.from;
    t.seconds = seconds;
    t.options = std::move(options);
    return add(std::move(t));
}

bool TweenSystem::isTweening(const Object& target, TweenProperty property) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return t.key == &target && t.property == property && !t.target.isNull();
    });
}

bool TweenSystem::cancel(const Object& target, TweenProperty property) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return t.key == &target && t.property == property;
    });
    if (it == tweens_.end()) return false;
    tweens_.erase(it);
    return true;
}

void TweenSystem::cancelAll(const Object& target) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.key == &target; });
}

void TweenSystem::update(float dt) {
    // Callbacks wait here until the loop is over, since one that starts or cancels a tween changes
    // tweens_ and would upset the index and the reference t.
    std::vector<TweenOptions> completed;
    for (size_t i = 0; i < tweens_.size();) {
        Tween& t = tweens_[i];
        Object* obj = t.target.get();
        if (!obj || obj->isDestroyed()) {
            // The erase moves the next tween into this slot, so i must not advance.
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!obj->activeInHierarchy()) {
            ++i;
            continue;
        }
        // A negative dt counts as 0, so a tween cannot run backwards.
        t.elapsed += std::max(dt, 0.0f);
        // A length of 0 is done at once, which keeps it out of the division below.
        const bool done = t.elapsed >= t.seconds;
        const float k = done ? 1.0f : applyEase(t.options.ease, t.elapsed / t.seconds);
        Transform& tf = obj->transform();
        if (t.property == TweenProperty::LocalScale) {
            tf.setLocalScale(done ? t.to : t.from + t.delta * k);
        } else {
            tf.setLocalEulerAngles(done ? t.to : t.from + t.delta * k);
        }
        if (done) {
            // The options have to be moved out before the erase destroys the entry.
            completed.push_back(std::move(t.options));
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    for (auto& o : completed) {
        if (o.onComplete) o.onComplete();
        if (o.onCompleteCall.target) o.onCompleteCall.invoke();
    }
}

TweenId tweenLocalRotation(Engine& engine, Object& target, Vec3 targetEuler, float seconds,
                           TweenOptions options) {
    auto* sys = engine.findSystem<TweenSystem>();
    return sys ? sys->tweenLocalRotation(target, targetEuler, seconds, std::move(options)) : 0;
}

TweenId tweenLocalScale(Engine& engine, Object& target, Vec3 targetScale, float seconds,
                        TweenOptions options) {
    auto* sys = engine.findSystem<TweenSystem>();
    return sys ? sys->tweenLocalScale(target, targetScale, seconds, std::move(options)) : 0;
}

}  // namespace rc
