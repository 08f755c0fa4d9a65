// Piece directions come from a golden-angle spiral over the upper hemisphere rather than
// from the engine's random numbers: a burst then never shifts the random sequence the
// game's scripts see, and the same burst looks the same every run.
#include "platform/services/mesh_explosion.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/services/mesh_debris.h"

namespace rc {

namespace {

bool isMeshRenderer(const TypeInfo& type) {
    for (const TypeInfo* t = &type; t; t = t->base)
        if (t->name == "MeshRenderer") return true;
    return false;
}

// Copies every field but method bindings, which would make a piece call into the scene.
void copyFields(const Component& from, Component& to) {
    for (const FieldInfo& f : from.typeInfo().fields) {
        if (f.type.kind == FieldKind::Binding || f.type.element == FieldKind::Binding) continue;
        std::string ignored;
        f.set(to, f.get(from), ignored);
    }
}

Vec3 pieceDirection(int i, int n) {
    constexpr float kGoldenAngle = 2.39996323f;
    const float up = 1.0f - (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - up * up));
    const float phi = kGoldenAngle * static_cast<float>(i);
    // Lifted a little so even the lowest pieces leave upwards rather than into the ground.
    return glm::normalize(Vec3{ring * std::cos(phi), 0.3f + up, ring * std::sin(phi)});
}

}  // namespace

void MeshExplosion::Explode() {
    if (exploded_) return;
    exploded_ = true;
    Object& self = object();
    Engine& engine = self.engine();

    std::vector<Component*> renderers;
    for (const auto& c : self.components())
        if (!c->isDestroyed() && isMeshRenderer(c->typeInfo())) renderers.push_back(c.get());
    for (Component* r : renderers) r->setEnabled(false);

    int count = pieces;
    if (count < 0 || count > kMaxPieces) {
        count = std::clamp(count, 0, kMaxPieces);
        log(LogLevel::Warning, fmt::format("MeshExplosion on {}", self.path()),
            fmt::format("pieces {} is outside 0..{}; using {}", pieces, kMaxPieces, count));
    }
    if (count == 0) return;

    Object& group = engine.createDormant(self.name() + " debris");
    group.transform().setPosition(self.transform().position());
    group.transform().setRotation(self.transform().rotation());
    auto& burst = group.addComponent<MeshDebris>();
    burst.lifetime = lifetime;
    burst.gravity = gravity;
    burst.spin = spin;

    const Vec3 size = self.transform().lossyScale();
    const Quat worldRotation = self.transform().rotation();
    const float reach = 0.25f * std::max({size.x, size.y, size.z});
    for (int i = 0; i < count; ++i) {
        Object& piece = engine.createDormant("piece " + std::to_string(i), &group);
        const Vec3 dir = pieceDirection(i, count);
        piece.transform().setPosition(self.transform().position() + dir * reach);
        piece.transform().setRotation(worldRotation);
        piece.transform().setLocalScale(size * pieceScale);
        for (Component* r : renderers) {
            Component& copy = piece.addComponent(r->typeInfo());
            copyFields(*r, copy);
            copy.setEnabled(true);
        }
        burst.setVelocity(static_cast<size_t>(i), dir * speed);
    }
    engine.wake(group);
    debris_ = group.ref();
}

}  // namespace rc
