#include "game/vehicles/bulldozer_wheels.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/driving_controller.h"
#include "platform/visual/mesh_renderer.h"

namespace game {

void BulldozerWheels::describe(rc::TypeBuilder<BulldozerWheels>& t) {
    t.field("vehicle", &BulldozerWheels::vehicle)
        .field("scrollSpeed", &BulldozerWheels::scrollSpeed)
        .field("forwardFlag", &BulldozerWheels::forwardFlag)
        .field("reverseFlag", &BulldozerWheels::reverseFlag)
        .field("rend", &BulldozerWheels::rend)
        .method("Fwd_Pressed", &BulldozerWheels::Fwd_Pressed)
        .method("Rvrs_Pressed", &BulldozerWheels::Rvrs_Pressed)
        .method("Fwd_Released", &BulldozerWheels::Fwd_Released)
        .method("Rvrs_Released", &BulldozerWheels::Rvrs_Released);
}

void BulldozerWheels::start() {
    forwardFlag = false;
    reverseFlag = false;
}

void BulldozerWheels::update() {
    rc::MeshRenderer* tracks = rend.get();
    auto* drive = vehicle ? vehicle->getComponent<rc::DrivingController>() : nullptr;
    if (!tracks || !drive) return;
    // The controller's speed is signed (negative backing up); the tracks run on how fast the
    // bulldozer rolls, whichever way, as the reverse button would otherwise never scroll them.
    const float rolling = std::fabs(drive->speed);
    if (rolling <= kRollingSpeed) return;
    const float t = engine().time().time();
    if (forwardFlag)
        tracks->setTextureOffset(rc::MeshRenderer::kMainTexture, {0, t * scrollSpeed});
    else if (reverseFlag)
        tracks->setTextureOffset(rc::MeshRenderer::kMainTexture, {0, t * scrollSpeed / -1.5f});
}

}  // namespace game
