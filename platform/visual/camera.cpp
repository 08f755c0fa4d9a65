/*
 * Warns about unusable camera settings when a camera awakes, and gathers the live cameras in draw
 * order by walking the scene from its roots. The list is built afresh on each call and holds plain
 * pointers that own nothing.
 */
#include "platform/visual/camera.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("background", &Camera::background);
}

void Camera::awake() {
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (!(fieldOfView >= 1 && fieldOfView <= 179))
        log(LogLevel::Warning, object().path(),
            fmt::format("Camera.fieldOfView {:g} is outside 1..179 degrees", fieldOfView));
    if (!(nearClip > 0 && farClip > nearClip))
        log(LogLevel::Warning, object().path(),
            fmt::format("Camera.nearClip {:g} and farClip {:g} need 0 < near < far", nearClip,
                        farClip));
}

namespace {
void collect(const Object& obj, std::vector<Camera*>& out) {
    // An inactive object ends the walk here, so its whole subtree is skipped.
    if (!obj.activeInHierarchy()) return;
    for (Camera* c : obj.getComponents<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    for (size_t i = 0; i < obj.childCount(); ++i) collect(*obj.child(i), out);
}
}  // namespace

std::vector<Camera*> activeCameras(const Engine& engine) {
    std::vector<Camera*> out;
    for (const auto& root : engine.roots()) collect(*root, out);
    // The stable sort leaves cameras of equal depth in hierarchy order, parents before children.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace rc
