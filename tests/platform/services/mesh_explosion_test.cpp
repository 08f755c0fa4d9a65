/*
 * Blows up a rock and follows what becomes of it: the original is hidden, copies of its mesh are
 * thrown from a separate debris group, and the group goes away when its lifetime ends. An Explode
 * message or a direct call sets it off. The group is a root of the scene and not a child of the
 * rock, so it outlives the rock's destruction. Flight and lifetime both run on scaled time.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/services/mesh_debris.h"
#include "platform/services/mesh_explosion.h"

namespace rc {
namespace {

// Stands in for the visual layer's renderer: the explosion finds it by type name only.
class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    // These described fields are what code that knows the renderer only by its type name can
    // reach.
    static void describe(TypeBuilder<MeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color);
    }
    std::string mesh = "box";
    Color color{1, 1, 1, 1};
};

class MeshExplosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        rock.transform().setPosition({10, 2, 0});
        // With the rock at twice its size, a piece that ignored the rock's scale would miss the
        // expected 2 * pieceScale.
        rock.transform().setLocalScale({2, 2, 2});
        // Mesh and colour both differ from the renderer's defaults, so a piece that was made
        // without taking over the rock's look would fail.
        renderer.mesh = "sphere";
        renderer.color = Color{0.5f, 0.4f, 0.3f, 1};
        explosion.pieces = 6;
        explosion.lifetime = 1;
    }
    // Searches afresh on each call and gives null once the group is gone. A pointer kept past the
    // lifetime would dangle.
    Object* debrisGroup() const { return engine.find("snowyRock debris"); }
    void frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) engine.frame(seconds);
    }

    Engine engine;
    // Each of these initialisers uses a member declared above it, so the order of declaration
    // matters.
    Object& level = engine.createObject("Level7");
    Object& rock = engine.createObject("snowyRock", &level);
    MeshRenderer& renderer = rock.addComponent<MeshRenderer>();
    MeshExplosion& explosion = rock.addComponent<MeshExplosion>();
};

TEST_F(MeshExplosionTest, ExplodeMessageHidesTheRockAndThrowsPiecesThatOutliveIt) {
    // As the crusher does: the message to the rock and its children, then destroy the rock.
    rock.broadcastMessage("Explode");
    engine.destroy(rock);
    // The renderer can still be read here because destroy() only marks the rock; it is freed when
    // a frame runs.
    EXPECT_FALSE(renderer.enabled());

    Object* group = debrisGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->childCount(), 6u);
    EXPECT_NEAR(group->transform().position().x, 10, 1e-4f);
    for (size_t i = 0; i < group->childCount(); ++i) {
        auto* copy = group->child(i)->getComponent<MeshRenderer>();
        ASSERT_NE(copy, nullptr) << "piece " << i;
        EXPECT_TRUE(copy->isActiveAndEnabled());
        EXPECT_EQ(copy->mesh, "sphere");
        EXPECT_EQ(copy->color, renderer.color);
        EXPECT_NEAR(group->child(i)->transform().lossyScale().x, 2 * explosion.pieceScale, 1e-4f);
    }

    const Vec3 start = group->child(0)->transform().position();
    frames(3);  // the rock is freed; its pieces fly on
    EXPECT_EQ(level.findChild("snowyRock"), nullptr);
    ASSERT_EQ(debrisGroup(), group);
    // Moving more than 0.5 units in 0.3 s shows real flight and not just drift from rounding.
    EXPECT_GT(glm::length(group->child(0)->transform().position() - start), 0.5f);

    // With the three frames above this comes to 1.1 s.
    frames(8);  // past the one-second lifetime
    EXPECT_EQ(debrisGroup(), nullptr);
}

TEST_F(MeshExplosionTest, MessageReachesExplosionsOnChildrenAndAnswersOnce) {
    Object& shard = engine.createObject("shard", &rock);
    auto& inner = shard.addComponent<MeshExplosion>();
    inner.pieces = 2;

    level.broadcastMessage("Explode");
    // The repeat comes before any frame, so each explosion must remember by itself that it has
    // gone off.
    level.broadcastMessage("Explode");
    EXPECT_TRUE(explosion.exploded());
    EXPECT_TRUE(inner.exploded());
    // A Ref and not a pointer, so that isNull() can tell whether the group was freed along with
    // the rock.
    Ref<Object> shardPieces = inner.debris()->ref();
    engine.destroy(rock);  // takes the shard with it, not the shard's pieces
    frames(1);
    ASSERT_FALSE(shardPieces.isNull());
    EXPECT_EQ(shardPieces->childCount(), 2u);
    std::vector<std::string> groups;
    // Collects groups by component and not by name, so a surplus group would show up whatever it
    // was called.
    for (const auto& root : engine.roots())
        if (root->getComponent<MeshDebris>()) groups.push_back(root->name());
    EXPECT_EQ(groups, (std::vector<std::string>{"snowyRock debris", "shard debris"}))
        << "one group per explosion; the second message made none";
}

TEST_F(MeshExplosionTest, PiecesFreezeWhileTimeIsStopped) {
    rock.broadcastMessage("Explode");
    // Uses up 0.1 s of the one-second lifetime before time stops.
    frames(1);
    Object* group = debrisGroup();
    ASSERT_NE(group, nullptr);
    engine.time().setTimeScale(0);
    const Vec3 held = group->child(0)->transform().position();
    frames(30);  // three real seconds, well past the lifetime
    ASSERT_EQ(debrisGroup(), group);
    EXPECT_EQ(group->child(0)->transform().position(), held);
    engine.time().setTimeScale(1);
    // These 1.2 s bring the scaled age to 1.3 s. The stopped frames add nothing to it, or the
    // group would have vanished earlier.
    frames(12);
    EXPECT_EQ(debrisGroup(), nullptr);
}

TEST_F(MeshExplosionTest, PieceCountIsClampedAndZeroOnlyHides) {
    struct Case {
        int pieces;
        bool group;
        size_t expected;
    };
    // Zero and negative counts make no group at all, so debris() stays null, while 500 is cut down
    // to kMaxPieces.
    const Case cases[] = {{0, false, 0}, {-3, false, 0}, {500, true, MeshExplosion::kMaxPieces}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        Object& r = engine.createObject("rock" + std::to_string(c.pieces));
        auto& mr = r.addComponent<MeshRenderer>();
        auto& e = r.addComponent<MeshExplosion>();
        e.pieces = c.pieces;
        e.Explode();
        // The original is hidden in each case, even when no pieces replace it.
        EXPECT_FALSE(mr.enabled());
        // An assertion and not an expectation, because the child count below would otherwise be
        // read through a null pointer.
        ASSERT_EQ(e.debris() != nullptr, c.group);
        if (c.group) {
            EXPECT_EQ(e.debris()->childCount(), c.expected);
        }
    }
}

}  // namespace
}  // namespace rc
