#pragma once
// The shatter effect of a crushable object. The message "Explode" hides the object's mesh
// renderer and throws `pieces` small copies of it apart (see MeshDebris).
//
// Rules:
//  - It answers once; later "Explode" messages do nothing.
//  - The pieces live in their own root object at the exploded one's world pose, not in its
//    hierarchy: the game destroys the rock (or the rock whose child exploded) in the same
//    frame it sends the message, and the pieces must outlive it. They vanish by themselves.
//  - Renderers are found by their type name "MeshRenderer" (or a type derived from it) on
//    the object itself; each piece gets a renderer of the same type with the same field
//    values. An object without one still hides nothing and throws bare pieces.
//  - `pieces` outside 0..kMaxPieces is reported on stderr with the object's path and clamped.

#include "platform/core/component.h"

namespace rc {

class Object;

class MeshExplosion : public Behaviour<MeshExplosion> {
public:
    static constexpr const char* kTypeName = "MeshExplosion";
    static constexpr int kMaxPieces = 64;
    static void describe(TypeBuilder<MeshExplosion>& t) {
        t.field("pieces", &MeshExplosion::pieces)
            .field("pieceScale", &MeshExplosion::pieceScale)
            .field("speed", &MeshExplosion::speed)
            .field("lifetime", &MeshExplosion::lifetime)
            .field("gravity", &MeshExplosion::gravity)
            .field("spin", &MeshExplosion::spin)
            .method("Explode", &MeshExplosion::Explode);
    }

    /// Shatters the object (the message handler).
    void Explode();
    bool exploded() const { return exploded_; }
    /// The group holding the pieces, or nullptr before the burst or once they vanished.
    Object* debris() const { return debris_.get(); }

    int pieces = 8;           ///< number of pieces, 0..kMaxPieces
    float pieceScale = 0.3f;  ///< a piece's size as a fraction of the object's
    float speed = 5;          ///< metres per second the pieces leave at
    float lifetime = 2;       ///< scaled seconds before the pieces vanish
    float gravity = 9.81f;    ///< metres per second²
    float spin = 360;         ///< degrees per second each piece tumbles

private:
    bool exploded_ = false;
    Ref<Object> debris_;
};

}  // namespace rc
