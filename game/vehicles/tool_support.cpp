/*
 * Reads tool angles, keeps lists of tagged objects current, opens parking spots and drives lever
 * animations for the vehicle tools. The angle and lever helpers accept a missing object or
 * animator and answer with 0 or do nothing.
 */
#include "game/vehicles/tool_support.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace game {

float localAngleZ(const rc::Object* o) {
    return o ? o->transform().localEulerAngles().z : 0.0f;
}

float bedTilt(const rc::Ref<rc::Object>& load) {
    rc::Object* o = load.get();
    return o ? localAngleZ(o->parent()) : 0.0f;
}

void refreshTagged(rc::Engine& engine, std::string_view tag,
                   std::vector<rc::Ref<rc::Object>>& out) {
    // Asked every frame, and most frames find what the last one did: the list is then
    // left as it is instead of being made again.
    thread_local std::vector<rc::Object*> now;
    engine.findAllWithTag(tag, now);
    // Sizes are compared first, which keeps out[i] in range in the loop. Objects are matched by
    // position, so the same ones in another order also cause a rebuild.
    bool same = now.size() == out.size();
    for (size_t i = 0; same && i < now.size(); ++i) same = out[i].get() == now[i];
    if (same) return;
    out.clear();
    for (rc::Object* o : now) out.push_back(o->ref());
}

void openParking(const std::string& hint, const rc::Ref<rc::Object>& parking,
                 const rc::Ref<rc::Object>& vehicle) {
    showHint(hint, 2);
    setActive(parking, true);
    addNavigationTarget(vehicle, parking);
}

void leverPress(rc::Animator* anim, float direction) {
    if (!anim) return;
    anim->setFloat("Direction", direction);
    anim->setEnabled(true);
}

void leverRelease(rc::Animator* anim) {
    if (anim) anim->setEnabled(false);
}

// Takes the first animator in component order that is not destroyed, or returns an empty handle.
rc::Ref<rc::Animator> ownAnimator(rc::Component& self) {
    for (const auto& c : self.object().components())
        if (auto a = std::dynamic_pointer_cast<rc::Animator>(c); a && !a->isDestroyed())
            return rc::Ref<rc::Animator>(a);
    return {};
}

}  // namespace game
