#include "platform/anim/animator.h"

#include <map>
#include <tuple>

#include "platform/anim/joint_clip.h"
#include "platform/anim/pose_clip.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rc {

void Animator::describe(TypeBuilder<Animator>& t) {
    t.method("SetFloat", &Animator::SetFloat).method("SetBool", &Animator::SetBool);
}

const Animator::Param* Animator::find(std::string_view name) const {
    for (const auto& p : state_->params)
        if (p.name == name) return &p;
    return nullptr;
}

Animator::Param& Animator::findOrAdd(std::string_view name) {
    for (auto& p : state_->params)
        if (p.name == name) return p;
    state_->params.push_back(Param{std::string(name)});
    return state_->params.back();
}

void Animator::setFloat(std::string_view name, float value) {
    findOrAdd(name).value = value;
}

float Animator::getFloat(std::string_view name) const {
    const Param* p = find(name);
    return p ? p->value : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    Param& p = findOrAdd(name);
    if (value && p.value == 0) p.raisedAt = ++state_->raises;
    if (!value) p.raisedAt = 0;
    p.value = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    return boolRaisedAt(name) != 0;
}

uint64_t Animator::boolRaisedAt(std::string_view name) const {
    const Param* p = find(name);
    return p ? p->raisedAt : 0;
}

void Animator::update() {
    advance(engine().time().deltaTime());
}

void Animator::advance(float dt) {
    const uint64_t pass = ++state_->passes;
    for (JointClip* clip : object().getComponents<JointClip>())
        if (clip->enabled()) clip->advance(*this, dt);

    // Per target and property, only the pose clip raised last moves it.
    struct Winner {
        PoseClip* clip = nullptr;
        uint64_t activation = 0;
    };
    std::map<std::tuple<Object*, int>, Winner> winners;
    for (PoseClip* clip : object().getComponents<PoseClip>()) {
        if (!clip->enabled()) continue;
        const uint64_t act = clip->activation(*this);
        if (act == 0) continue;
        auto key = std::make_tuple(&clip->targetObject(), static_cast<int>(clip->parsedProperty()));
        Winner& w = winners[key];
        if (!w.clip || act >= w.activation) w = {clip, act};
    }
    for (auto& [key, w] : winners) w.clip->advance(w.activation, pass, dt);
}

}  // namespace rc
