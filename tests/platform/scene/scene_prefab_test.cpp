// Prefabs with overrides, repeat and grid copies, includes and their cycle error, on the
// fixture files in tests/platform/scene/fixtures.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/scene_parser.h"
#include "tests/platform/scene/scene_test_components.h"

namespace rc {
namespace {

using namespace scenetest;

const std::string kFixtures = std::string(ROADCREW_SOURCE_DIR) + "/tests/platform/scene/fixtures";

// Each test gets its own Engine filled from gameplay.yaml, so what one test does to the objects
// cannot reach the next. Paths given to at() and comp() start at the scene's roots.
class ScenePrefabs : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a scene
    // that parsed and was instantiated.
    void SetUp() override {
        SceneLoadOptions options;
        options.prefabDir = kFixtures + "/prefabs";
        SceneParseResult r = parseSceneFile(kFixtures + "/scenes/gameplay.yaml", registry, options);
        ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
        instantiateScene(engine, r.scene);
    }
    Object& at(const std::string& path) {
        Object* o = engine.findPath(path);
        if (!o) throw std::runtime_error("no object " + path);  // gtest reports it
        return *o;
    }
    // Gives nullptr both for an absent object and for one without a T, so results are checked
    // before they are dereferenced. Where an absent object should end the test, use at().
    template <class T>
    T* comp(const std::string& path) {
        Object* o = engine.findPath(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Members are destroyed in reverse order, so the registry outlives the engine built from it.
    Registry registry = testRegistry();
    Engine engine;
};

TEST_F(ScenePrefabs, IncludesSpliceTheirObjectsWhereTheyStand) {
    Object& levels = at("/Levels");
    // Exactly two children means the includes add no object of their own between /Levels and the
    // levels. It is an ASSERT because child(1) is used below.
    ASSERT_EQ(levels.childCount(), 2u);
    EXPECT_EQ(levels.child(0)->name(), "Level A");
    EXPECT_EQ(levels.child(1)->name(), "Level B");
    EXPECT_FALSE(levels.child(1)->activeSelf());
}

// Copy i is named with its index and stands at x = 2 * i, so the four patches are at x = 0, 2, 4
// and 6, all with z = 10.
TEST_F(ScenePrefabs, RepeatLaysOutNamedCopiesAlongTheSpacing) {
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/Levels/Level A/Patch " + std::to_string(i);
        Object& patch = at(path);
        EXPECT_EQ(patch.transform().localPosition(), Vec3(2.0f * i, 0, 10)) << path;
        EXPECT_EQ(patch.tag(), "patch");
    }
    // Index 4 would be a fifth copy. findPath is called directly because at() would throw on the
    // expected null.
    EXPECT_EQ(engine.findPath("/Levels/Level A/Patch 4"), nullptr);
}

TEST_F(ScenePrefabs, EachCopyReferencesItsOwnPartsThroughRelativePathsAndLocalAnchors) {
    Probe* p0 = comp<Probe>("/Levels/Level A/Patch 0");
    Probe* p3 = comp<Probe>("/Levels/Level A/Patch 3");
    ASSERT_TRUE(p0 && p3);
    // The prefab's reference must resolve inside each copy. Were it resolved once for the prefab,
    // Patch 3 would point at the Mesh of Patch 0.
    EXPECT_EQ(p0->target.get(), &at("/Levels/Level A/Patch 0/Mesh"));
    EXPECT_EQ(p3->target.get(), &at("/Levels/Level A/Patch 3/Mesh"));
    EXPECT_EQ(p0->marker.get(), comp<Marker>("/Levels/Level A/Patch 0/Mesh"));
    EXPECT_EQ(p3->marker.get(), comp<Marker>("/Levels/Level A/Patch 3/Mesh"));
    // Nested prefabs: the crossing's two patches are separate instances too.
    Probe* left = comp<Probe>("/Levels/Level B/Crossing/Left");
    Probe* right = comp<Probe>("/Levels/Level B/Crossing/Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->marker.get(), comp<Marker>("/Levels/Level B/Crossing/Left/Mesh"));
    EXPECT_EQ(right->marker.get(), comp<Marker>("/Levels/Level B/Crossing/Right/Mesh"));
    // The position is relative to Crossing, the parent, not to the scene.
    EXPECT_EQ(at("/Levels/Level B/Crossing/Right").transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(ScenePrefabs, OverridesChangeFieldsTransformsAndChildrenOfOneInstanceOnly) {
    Object& special = at("/Levels/Level A/Special");
    EXPECT_EQ(special.tag(), "special");
    Probe* probe = special.getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "changed");
    EXPECT_EQ(probe->count, 1);                            // not overridden: the prefab's
    EXPECT_EQ(probe->marker.get(), comp<Marker>("/HUD"));  // an anchor of the scene
    EXPECT_EQ(probe->target.get(), &at("/Levels/Level A/Special/Mesh"));
    Object& mesh = at("/Levels/Level A/Special/Mesh");
    EXPECT_FALSE(mesh.activeSelf());
    EXPECT_EQ(mesh.transform().localPosition(), Vec3(0, 5, 0));
    // The override gives 55 where the prefab has 5, as the check on Patch 1 below shows.
    EXPECT_EQ(mesh.getComponent<Marker>()->id, 55);
    EXPECT_NE(mesh.findChild("Extra"), nullptr);
    // An override can remove a child of the prefab (Debris) as well as add children (Extra, Sign)
    // and a component (Other).
    EXPECT_EQ(special.findChild("Debris"), nullptr);
    EXPECT_NE(special.findChild("Sign"), nullptr);
    EXPECT_NE(special.getComponent<Other>(), nullptr);
    // The other instances keep the prefab's values.
    Object& plain = at("/Levels/Level A/Patch 1");
    EXPECT_EQ(plain.getComponent<Probe>()->label, "base");
    EXPECT_EQ(at("/Levels/Level A/Patch 1/Mesh").getComponent<Marker>()->id, 5);
    EXPECT_TRUE(at("/Levels/Level A/Patch 1/Mesh").activeSelf());
    EXPECT_NE(plain.findChild("Debris"), nullptr);
    EXPECT_EQ(plain.getComponent<Other>(), nullptr);
}

TEST_F(ScenePrefabs, GridLaysOutEveryCellFromTheItemsPosition) {
    Object& level = at("/Levels/Level B");
    std::vector<Vec3> mud;
    // Level B also holds Crossing and Watcher, so the tag picks out the grid's cells.
    for (size_t i = 0; i < level.childCount(); ++i)
        if (level.child(i)->compareTag("mud"))
            mud.push_back(level.child(i)->transform().localPosition());
    // Child order is part of the check: x runs fastest, three cells at z = 0 and then three at z =
    // 2, while y stays 1.
    const std::vector<Vec3> expected = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0},
                                        {0, 1, 2}, {1, 1, 2}, {2, 1, 2}};
    EXPECT_EQ(mud, expected);
}

// Watcher stands under Level B, which is inactive, so this also shows that references are wired in
// inactive parts of the scene.
TEST_F(ScenePrefabs, ReferencesReachAcrossIncludesAndIntoPrefabCopies) {
    Probe* watcher = comp<Probe>("/Levels/Level B/Watcher");
    ASSERT_NE(watcher, nullptr);
    ASSERT_EQ(watcher->levels.size(), 2u);
    EXPECT_EQ(watcher->levels[0].get(), &at("/Levels/Level A"));
    ASSERT_EQ(watcher->markers.size(), 2u);
    EXPECT_EQ(watcher->markers[0]->id, 1);
    // 55 is the overridden id on the Mesh of Special, so the reference reaches the instance after
    // its overrides.
    EXPECT_EQ(watcher->markers[1]->id, 55);
}

TEST(SceneIncludes, ACycleOnDiskIsOneErrorAtTheIncludeThatClosesIt) {
    const Registry registry = testRegistry();
    SceneParseResult r = parseSceneFile(kFixtures + "/scenes/cycle_a.yaml", registry);
    // One error means that expansion stops at the closing include instead of going round again.
    ASSERT_EQ(r.errors.size(), 1u) << joinSceneErrors(r.errors);
    const SceneError& e = r.errors.front();
    // The fixture path comes before the file name, hence a search and not an equality.
    EXPECT_NE(e.file.find("cycle_b.yaml"), std::string::npos);
    EXPECT_EQ(e.line, 4);
    EXPECT_EQ(e.objectPath, "/A/B");
    EXPECT_NE(e.message.find("include cycle"), std::string::npos) << e.toString();
}

TEST(SceneIncludes, TheSameFileIncludedTwiceIsNoCycle) {
    const std::map<std::string, std::string> files = {
        {"s/main.yaml", "objects:\n  - include: part.yaml\n  - include: part.yaml\n"},
        {"s/part.yaml", "objects:\n  - name: Part\n"},
    };
    SceneLoadOptions options;
    // Serves the texts from the map by exact path, so part.yaml is found only if the loader
    // resolves it against the folder of s/main.yaml. An empty optional reports a file that cannot
    // be read.
    options.reader = [&](const std::string& p) -> std::optional<std::string> {
        auto it = files.find(p);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const Registry registry = testRegistry();
    SceneParseResult r = parseSceneFile("s/main.yaml", registry, options);
    ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
    // Both copies stay as separate roots, although they share the name Part.
    EXPECT_EQ(r.scene.roots.size(), 2u);
}

}  // namespace
}  // namespace rc
