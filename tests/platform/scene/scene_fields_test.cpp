// Loading a scene and reading it back: objects, transforms, every field kind through the
// reflection table, references by path, anchor and relative path, bindings, and the order
// in which a loaded scene wakes.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/scene_parser.h"
#include "tests/platform/scene/scene_test_components.h"

namespace rc {
namespace {

using namespace scenetest;

// Every test gets its own fixture, so no object or component carries over from one scene to the
// next. The registry is declared before the engine, which makes it outlive the objects built from
// its types when the fixture is torn down.
class SceneFields : public ::testing::Test {
protected:
    /// Parses and builds `yaml`; fails the test on any scene error.
    void load(const std::string& yaml) {
        SceneParseResult r = parseSceneText(yaml, "scenes/test.yaml", registry);
        // A failed ASSERT returns from load() only, not from the test that called it. The roots
        // then stay empty, and the test usually ends at its next at() or comp().
        ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
        roots = instantiateScene(engine, r.scene);
    }
    // Throws because gtest's ASSERT macros work only in functions returning void, and this one has
    // to hand back a reference.
    Object& at(const std::string& path) {
        Object* o = engine.findPath(path);
        if (!o) throw std::runtime_error("no object " + path);  // gtest reports it
        return *o;
    }
    // Goes through at(), so a missing object and a missing component give different messages. T
    // must have a kTypeName for the second one.
    template <class T>
    T& comp(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + path);
        return *c;
    }

    Registry registry = testRegistry();
    Engine engine;
    std::vector<Object*> roots;
};

TEST_F(SceneFields, ObjectsKeepNameTagActiveTransformAndOrder) {
    load(R"(
objects:
  - name: Root
    tag: Player
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    scale: 2
    children:
      - name: A
        active: false
        scale: [1, 2, 3]
      - name: B
        rotation: [-10, 0, 0]
  - name: Second
)");
    ASSERT_EQ(roots.size(), 2u);
    Object& root = at("/Root");
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(root.transform().localEulerAngles().y, 90, 1e-3);
    // A single number for the scale fills all three axes, so 2 reads back as (2, 2, 2).
    EXPECT_EQ(root.transform().localScale(), Vec3(2));
    ASSERT_EQ(root.childCount(), 2u);
    EXPECT_EQ(root.child(0)->name(), "A");
    EXPECT_EQ(root.child(1)->name(), "B");
    EXPECT_FALSE(at("/Root/A").activeSelf());
    // Root itself is active, so A is off in the hierarchy purely through its own flag.
    EXPECT_FALSE(at("/Root/A").activeInHierarchy());
    EXPECT_EQ(at("/Root/A").transform().localScale(), Vec3(1, 2, 3));
    // Euler angles read back normalised, as the game expects.
    EXPECT_NEAR(at("/Root/B").transform().localEulerAngles().x, 350, 1e-3);
    EXPECT_TRUE(at("/Second").activeInHierarchy());
    EXPECT_EQ(at("/Second").tag(), "Untagged");
}

TEST_F(SceneFields, EveryPlainFieldKindRoundTripsThroughReflection) {
    load(R"(
objects:
  - name: P
    components:
      - type: Probe
        flag: true
        count: -7
        speed: 2.5
        label: "Level 3"
        offset: [1, -2, 0.5]
        tint: [0.5, 0.25, 1]
        counts: [1, 2, 3]
        speeds: [0.5, 2]
        labels: [a, "b c"]
        points: [[1, 2, 3], [4, 5, 6]]
        colors: ["#ff000080", [0, 1, 0, 1]]
)");
    const Probe& p = comp<Probe>("/P");
    const TypeInfo& t = Probe::type();
    // Goes through the reflection table and not the member, so the name must be one that Probe
    // registers.
    auto read = [&](const char* name) { return t.field(name)->get(p); };
    EXPECT_EQ(read("flag").toString(), "true");
    EXPECT_EQ(read("count").toString(), "-7");
    EXPECT_EQ(read("speed").toString(), "2.5");
    // The text form of a string includes its quotes, unlike that of a number or a bool.
    EXPECT_EQ(read("label").toString(), "\"Level 3\"");
    EXPECT_EQ(p.offset, Vec3(1, -2, 0.5f));
    // Three numbers make an opaque colour: the alpha that was left out becomes 1.
    EXPECT_EQ(p.tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(p.counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.speeds, (std::vector<float>{0.5f, 2}));
    EXPECT_EQ(p.labels, (std::vector<std::string>{"a", "b c"}));
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.points[1], Vec3(4, 5, 6));
    ASSERT_EQ(p.colors.size(), 2u);
    EXPECT_EQ(p.colors[0].r, 1);
    // The last hex pair, 80, is 128 of 255, or about 0.502, hence the tolerance. The first pair,
    // ff, is 255 of 255 and gives exactly 1.
    EXPECT_NEAR(p.colors[0].a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p.colors[1], (Color{0, 1, 0, 1}));
}

TEST_F(SceneFields, ReferencesResolveByPathAnchorAndRelativePathIncludingForward) {
    load(R"(
objects:
  - name: Holder
    components:
      - type: Probe
        target: "/Later/Deep"           # forward, absolute
        marker: "#m2"                   # anchor; component picked by the field's type
        levels: ["/Later", "#m2", "./Kid", "."]
        markers: ["#m1", {ref: "/Later/Deep", component: SubMarker}]
    children:
      - name: Kid
        components: [{type: Other}]
  - name: Later
    anchor: m1
    components: [{type: Marker, id: 1}]
    children:
      - name: Deep
        anchor: m2
        components: [{type: Other}, {type: SubMarker, id: 2}]
)");
    const Probe& p = comp<Probe>("/Holder");
    // Holder comes before Later in the text, so this path names an object that is described
    // further down.
    EXPECT_EQ(p.target.get(), &at("/Later/Deep"));
    // Stops the test here if the reference is empty, since the next line reads through it.
    ASSERT_TRUE(p.marker);
    EXPECT_EQ(p.marker->id, 2);  // the SubMarker, not the Other before it
    ASSERT_EQ(p.levels.size(), 4u);
    EXPECT_EQ(p.levels[0].get(), &at("/Later"));
    EXPECT_EQ(p.levels[1].get(), &at("/Later/Deep"));
    // A path starting with "./" is taken from the object that carries the component, and "." is
    // that object itself.
    EXPECT_EQ(p.levels[2].get(), &at("/Holder/Kid"));
    EXPECT_EQ(p.levels[3].get(), &at("/Holder"));
    ASSERT_EQ(p.markers.size(), 2u);
    EXPECT_EQ(p.markers[0]->id, 1);
    // The long form names its component, and a SubMarker is accepted in a list that also holds a
    // plain Marker.
    EXPECT_EQ(p.markers[1]->id, 2);
}

TEST_F(SceneFields, BindingsCallTheirMethodWithTypedArguments) {
    load(R"(
objects:
  - name: Button
    components:
      - type: Probe
        onClick: {target: "/Target", component: Marker, method: Hit, args: [3]}
        clicks:
          - {target: "/Target", method: Say, args: ["Go!", 1.5]}
          - {target: "#t", method: Ping}
  - name: Target
    anchor: t
    components: [{type: Other}, {type: Marker}]
)");
    const Probe& p = comp<Probe>("/Button");
    Marker& m = comp<Marker>("/Target");
    EXPECT_TRUE(p.onClick.invoke());
    EXPECT_TRUE(p.onClick.invoke());
    // The bound argument is 3 and the binding ran twice, so 3 + 3 = 6: a binding can be invoked
    // repeatedly and passes its argument each time.
    EXPECT_EQ(m.hits, 6);
    ASSERT_EQ(p.clicks.size(), 2u);
    EXPECT_TRUE(p.clicks[0].invoke());
    // The clicks name no component, and Other comes first on Target, yet the calls still reach the
    // Marker that has the method.
    EXPECT_EQ(m.said, "Go!");
    EXPECT_FLOAT_EQ(m.saidFor, 1.5f);
    EXPECT_TRUE(p.clicks[1].invoke());
    EXPECT_EQ(m.pings, 1);
    EXPECT_EQ(p.onClick.describe(), "Marker.Hit(3)");
}

TEST_F(SceneFields, AwakeSeesEveryReferenceWiredEvenToObjectsBuiltLater) {
    load(R"(
objects:
  - name: Early
    components:
      - {type: Wired, target: "/Late", marker: "/Late"}
  - name: Late
    components: [{type: Marker, id: 9}]
)");
    const Wired& w = comp<Wired>("/Early");
    EXPECT_TRUE(w.targetSetInAwake);
    // 9 is the id given to Late's Marker, so by the time Early woke the reference was set and the
    // fields of the object behind it were filled in too.
    EXPECT_EQ(w.markerIdInAwake, 9);
    EXPECT_EQ(w.enables, 1);
}

TEST_F(SceneFields, DisabledComponentsAndInactiveObjectsWaitUntilSwitchedOn) {
    load(R"(
objects:
  - name: Off
    active: false
    components: [{type: Wired, target: ".", marker: "/On"}]
  - name: On
    components:
      - {type: Marker}
      - {type: Wired, enabled: false, target: ".", marker: "."}
)");
    Wired& off = comp<Wired>("/Off");
    Wired& disabled = comp<Wired>("/On");
    EXPECT_EQ(off.markerIdInAwake, -2);  // never woken: its object is inactive
    EXPECT_FALSE(disabled.enabled());
    // 0 is the id of On's Marker, which the scene leaves unset. Reading it instead of the -2 seen
    // above shows that awake ran and followed the reference.
    EXPECT_EQ(disabled.markerIdInAwake, 0);  // awake runs for a disabled component
    EXPECT_EQ(disabled.enables, 0);
    // Waking and enabling happen inside this call: the checks below pass without a frame being
    // run.
    at("/Off").setActive(true);
    EXPECT_EQ(off.markerIdInAwake, 0);
    EXPECT_EQ(off.enables, 1);
}

TEST_F(SceneFields, CountStepsAlongTheSpacingVectorAndGridStepsEachAxis) {
    load(R"(
objects:
  - name: Line
    repeat: {count: 3, spacing: [1, 0, 2]}
  - name: Row
    tag: row
    repeat: {grid: [3, 1, 1], spacing: [1, 0, 2]}
)");
    ASSERT_EQ(roots.size(), 6u);
    // With count, copy i sits at i times the whole vector, so the third is at 2 * (1, 0, 2) = (2,
    // 0, 4). With a grid each axis has its own index, so the third of [3, 1, 1] is at (2 * 1, 0, 0
    // * 2) = (2, 0, 0).
    const std::vector<Vec3> expected = {{0, 0, 0}, {1, 0, 2}, {2, 0, 4},
                                        {0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    for (size_t i = 0; i < roots.size(); ++i)
        EXPECT_EQ(roots[i]->transform().localPosition(), expected[i]) << roots[i]->name() << i;
    // Line's three copies take indexes 0 to 2, so index 4 is the second Row.
    EXPECT_EQ(roots[4]->name(), "Row");  // no {i}: the copies share the name
}

TEST_F(SceneFields, OptionalReferencesMayStayEmpty) {
    load(R"(
objects:
  - name: P
    components:
      - {type: Probe, target: ~, levels: []}
)");
    const Probe& p = comp<Probe>("/P");
    EXPECT_TRUE(p.target.isNull());
    // The marker key is missing altogether, which gives the same empty reference as the explicit
    // null on target.
    EXPECT_TRUE(p.marker.isNull());
    EXPECT_TRUE(p.levels.empty());
    // Invoking a binding that was never set is allowed and reports false.
    EXPECT_FALSE(p.onClick.invoke());
}

}  // namespace
}  // namespace rc
