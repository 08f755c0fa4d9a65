/*
 * Keeps named parameters and uses them once a frame to move the clips on the same object. The
 * setters write to a short list searched by name. advance() refreshes the cached clip pointers,
 * steps the enabled joint clips, then picks one pose clip per target and property by activation
 * number and advances only those winners.
 */
#include "platform/anim/animator.h"

#include <algorithm>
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

// The reference points into the vector, so it must be used before another parameter is added,
// which may move the storage.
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
    // Only a change from 0 draws a new number, so setting true every frame does not make an old
    // bool the latest: raised as 5, it stays 5. Counting starts at 1, which leaves 0 free to mean
    // false.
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

void Animator::gatherClips() {
    const uint64_t version = engine().structureVersion();
    // The cached clip pointers are raw, so this check has to run before the lists are used; a
    // changed version means that objects or components came or went.
    if (state_->clipsVersion == version) return;
    state_->clipsVersion = version;
    state_->jointClips = object().getComponents<JointClip>();
    state_->poseClips = object().getComponents<PoseClip>();
}

void Animator::advance(float dt) {
    const uint64_t pass = ++state_->passes;
    gatherClips();
    for (JointClip* clip : state_->jointClips)
        if (clip->enabled()) clip->advance(*this, dt);

    // Per target and property, only the pose clip raised last moves it. An object carries a
    // handful of clips, so a short list beats a map.
    struct Winner {
        Object* target = nullptr;
        int property = 0;
        PoseClip* clip = nullptr;
        uint64_t activation = 0;
    };
    std::vector<Winner> winners;
    for (PoseClip* clip : state_->poseClips) {
        if (!clip->enabled()) continue;
        const uint64_t act = clip->activation(*this);
        // A clip with activation 0 is left out, so it cannot hold a property against another clip.
        if (act == 0) continue;
        Object* target = &clip->targetObject();
        const int property = static_cast<int>(clip->parsedProperty());
        auto w = std::find_if(winners.begin(), winners.end(), [&](const Winner& x) {
            return x.target == target && x.property == property;
        });
        // On a tie the clip later in the list wins: activations 3, 7 and 7 for one property leave
        // the third clip.
        if (w == winners.end())
            winners.push_back({target, property, clip, act});
        else if (act >= w->activation)
            w->clip = clip, w->activation = act;
    }
    // The map ordered by target and property; keep that order, clips may share a target.
    std::sort(winners.begin(), winners.end(), [](const Winner& a, const Winner& b) {
        // Targets sort by address; within one target the property number fixes the order in which
        // the clips are applied.
        return std::tie(a.target, a.property) < std::tie(b.target, b.property);
    });
    for (const Winner& w : winners) w.clip->advance(w.activation, pass, dt);
}

}  // namespace rc
