#include "platform/render/camera_rig.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/visual/camera.h"

namespace rc::render {

namespace {

Vec3 flatForward(const Object& o) {
    Vec3 f = o.transform().forward();
    f.y = 0;
    const float len = glm::length(f);
    return len > 1e-4f ? f / len : Vec3(0, 0, 1);
}

}  // namespace

View CameraRig::chase(const Object& target, float distance, float height, float lookAhead, float dt,
                      View::Source source) {
    View v;
    v.source = source;
    const Vec3 pos = target.transform().position();
    const Vec3 fwd = flatForward(target);
    const Vec3 wanted = pos - fwd * distance + Vec3(0, height, 0);
    // Ease toward the spot behind the vehicle so turns swing the view round, not snap it;
    // a new target (boarding, a hand-over) or a long stall jumps straight there.
    if (!haveEye_ || followed_.get() != &target || dt > 0.5f) {
        eye_ = wanted;
    } else {
        const float k = 1 - std::exp(-dt * 5);
        eye_ += (wanted - eye_) * k;
    }
    haveEye_ = true;
    const Vec3 look = pos + fwd * lookAhead + Vec3(0, 1, 0);
    v.eye = eye_;
    const Vec3 d = look - eye_;
    v.forward = glm::length(d) > 1e-4f ? glm::normalize(d) : fwd;
    return v;
}

View CameraRig::update(const Engine& engine, float dt) {
    const std::vector<Camera*> cameras = activeCameras(engine);
    // A camera placed inside another object (the walker's, a mission's opening camera, the
    // showcase's views) is there on purpose and wins while it is on; a camera at the top of
    // the hierarchy is the scene's general view, which the chase camera stands in for.
    const Camera* placed = nullptr;
    const Camera* top = nullptr;
    for (const Camera* c : cameras) (c->object().parent() ? placed : top) = c;
    const Camera* main = placed ? placed : top;
    Object* vehicle = placed ? nullptr : followedVehicle(engine);
    View v;
    if (vehicle) {
        const auto* cfg = vehicle->getComponent<VehicleCamera>();
        v = chase(*vehicle, cfg->distance, cfg->height, cfg->lookAhead, dt,
                  View::Source::VehicleChase);
        followed_ = vehicle->ref();
    } else if (main) {
        const Transform& t = main->object().transform();
        v.eye = t.position();
        v.forward = glm::normalize(t.forward());
        v.up = glm::normalize(t.up());
        v.fieldOfView = main->fieldOfView;
        v.nearClip = main->nearClip;
        v.farClip = main->farClip;
        v.source = View::Source::SceneCamera;
        followed_ = {};
        haveEye_ = false;
    } else if (Object* walker = engine.findWithTag("Player")) {
        v = chase(*walker, 5, 2.5f, 2, dt, View::Source::WalkerChase);
        followed_ = walker->ref();
    } else {
        followed_ = {};
        haveEye_ = false;
    }
    if (main) v.background = main->background;
    return v;
}

}  // namespace rc::render
