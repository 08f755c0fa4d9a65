// The road roller as a player sees it, on real physics: standing on the road, it rests on
// its drums, which lie across the way it drives, and its body rides clear of the road.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/visual/mesh_renderer.h"

namespace {

// The lowest point of a box or cylinder mesh that is upright or lies on its side.
float bottomOf(const rc::Object& part) {
    const auto* mesh = part.getComponent<rc::MeshRenderer>();
    const rc::Vec3 up = part.transform().up();
    const rc::Vec3 half = mesh->size * 0.5f;
    // Half the mesh's extent along the world's vertical, from each of its local axes.
    const float reach = std::abs(up.y) * half.y + std::abs(part.transform().right().y) * half.x +
                        std::abs(part.transform().forward().y) * half.z;
    return part.transform().position().y - reach;
}

void collectMeshes(rc::Object& o, std::vector<rc::Object*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.getComponent<rc::MeshRenderer>()) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collectMeshes(*o.child(i), out);
}

TEST(RoadRollerLook, ItRestsOnItsDrumsLyingAcrossTheRoadWithItsBodyClearOfIt) {
    app::Session session(":memory:", app::buildScenes(), app::Physics::Simulated);
    std::string error;
    ASSERT_TRUE(session.startLevel(10, error)) << error;  // the roller stands on the road
    session.advance(2, 60);
    rc::Object* roller = session.engine().findPath("/Vehicles/RoadRoller");
    ASSERT_NE(roller, nullptr);
    ASSERT_TRUE(roller->activeInHierarchy());
    const rc::Vec3 ahead = roller->transform().forward();
    constexpr float kRoad = 0.04f;  // the road's top

    for (const char* name : {"DrumFront", "DrumRear"}) {
        SCOPED_TRACE(name);
        rc::Object* drum = roller->findChild("Shell")->findChild(name);
        ASSERT_NE(drum, nullptr);
        const rc::Vec3 axis = drum->transform().up();  // a cylinder's axis is its own y
        EXPECT_NEAR(axis.y, 0, 0.02) << "the drum lies down";
        EXPECT_NEAR(glm::dot(axis, ahead), 0, 0.02) << "across the way the roller drives";
        EXPECT_NEAR(bottomOf(*drum), kRoad, 0.12) << "and touches the road";
    }
    std::vector<rc::Object*> meshes;
    collectMeshes(*roller, meshes);
    ASSERT_GT(meshes.size(), 4u);
    for (rc::Object* part : meshes) {
        if (part->name() == "DrumFront" || part->name() == "DrumRear") continue;
        EXPECT_GT(bottomOf(*part), kRoad + 0.1f) << part->path() << " sinks into the road";
    }
}

}  // namespace
