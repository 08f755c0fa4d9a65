/*
 * Passes the animation component classes to the registry by type, so the includes must supply full
 * class definitions rather than forward declarations.
 */
#include "platform/anim/anim_components.h"

#include "platform/anim/animator.h"
#include "platform/anim/joint_clip.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/path_mover.h"
#include "platform/anim/pose_clip.h"

namespace rc {

void registerAnimComponents(Registry& registry) {
    registry.add<Animator>();
    registry.add<JointClip>();
    registry.add<PoseClip>();
    registry.add<ParticleSystem>();
    registry.add<PathMover>();
}

}  // namespace rc
