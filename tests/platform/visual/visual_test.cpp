/*
 * Checks the visual components through the values they compute, without drawing anything. Tests
 * that need objects build them on the fixture's engine, while the scenery row and hinge tests fill
 * in bare components and examine the matrices they return. Complaints about bad settings are
 * tested by building objects dormant, setting the fields, and capturing stderr around the wake
 * call that triggers the checks. Expected numbers are mostly worked out in the tests from the same
 * lengths, angles and load counts that were set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/visual/camera.h"
#include "platform/visual/dug_heap.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/scenery_row.h"
#include "platform/visual/visual_components.h"
#include "platform/visual/visual_hinge.h"

namespace rc {
namespace {

class VisualTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with a new engine and
    // process-wide state reset. The engine member is already constructed when this body runs.
    VisualTest() { resetProcessState(); }
    Engine engine;
};

// Matching is exact and case-sensitive: "Box" and "Model" are Unknown just like "cube" and the
// empty name.
TEST(MeshKindNames, ParseTheFivePrimitivesTheModelAndNothingElse) {
    struct Case {
        const char* name;
        MeshKind kind;
    };
    const Case cases[] = {
        {"box", MeshKind::Box},         {"cylinder", MeshKind::Cylinder},
        {"sphere", MeshKind::Sphere},   {"plane", MeshKind::Plane},
        {"capsule", MeshKind::Capsule}, {"Box", MeshKind::Unknown},
        {"", MeshKind::Unknown},        {"cube", MeshKind::Unknown},
        {"model", MeshKind::Model},     {"Model", MeshKind::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(parseMeshKind(c.name), c.kind) << '"' << c.name << '"';
}

// The bulldozer scrolls its tracks through the main texture's offset; other texture names
// keep their own offsets.
TEST_F(VisualTest, TextureOffsetsAreKeptPerTextureName) {
    auto& r = engine.createObject("Tracks").addComponent<MeshRenderer>();
    // The main texture's offset is also the component's textureOffset field, with z left at 0, so
    // either route must show the same value.
    r.setTextureOffset("_MainTex", {0, 2.5f});
    EXPECT_EQ(r.textureOffset, Vec3(0, 2.5f, 0));
    EXPECT_EQ(r.getTextureOffset("_MainTex"), Vec2(0, 2.5f));
    // An empty name reads the main texture's offset.
    EXPECT_EQ(r.getTextureOffset(""), Vec2(0, 2.5f));

    r.setTextureOffset("_BumpMap", {1, 1});
    // Setting a name again replaces its offset: {3, 4} is expected, not the sum {4, 5}.
    r.setTextureOffset("_BumpMap", {3, 4});
    EXPECT_EQ(r.getTextureOffset("_BumpMap"), Vec2(3, 4));
    EXPECT_EQ(r.getTextureOffset("_MainTex"), Vec2(0, 2.5f));
    // A name that was never set reads as zero instead of falling back to the main offset.
    EXPECT_EQ(r.getTextureOffset("_Other"), Vec2(0, 0));

    r.setTextureOffset("_MainTex", {0, -1.5f});
    EXPECT_EQ(r.textureOffset, Vec3(0, -1.5f, 0));
}

TEST_F(VisualTest, ScriptsSwapTheMaterialAndHideTheRenderer) {
    auto& r = engine.createObject("patch").addComponent<MeshRenderer>();
    r.material = "road";
    r.setMaterial("afterMat");
    EXPECT_EQ(r.material, "afterMat");
    // The same change made by method name through the type information, with the material passed
    // as a Value.
    MeshRenderer::type().method("SetMaterial")->call(r, {Value("asphalt")});
    EXPECT_EQ(r.material, "asphalt");
    r.setEnabled(false);
    EXPECT_FALSE(r.isActiveAndEnabled());
}

TEST_F(VisualTest, BadSettingsAreReportedWithTheObjectPath) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and must do all
        // their work through the object passed in.
        void (*build)(Object&);
        const char* expectedText;
    };
    const Case cases[] = {
        {"mesh", [](Object& o) { o.addComponent<MeshRenderer>().mesh = "teapot"; },
         "MeshRenderer.mesh \"teapot\""},
        {"field of view", [](Object& o) { o.addComponent<Camera>().fieldOfView = 0; },
         "Camera.fieldOfView"},
        {"clip planes",
         [](Object& o) {
             auto& c = o.addComponent<Camera>();
             c.nearClip = 10;
             c.farClip = 5;
         },
         "Camera.nearClip"},
        {"light kind", [](Object& o) { o.addComponent<Light>().kind = "spot"; },
         "Light.kind \"spot\""},
        {"model without its name", [](Object& o) { o.addComponent<MeshRenderer>().mesh = "model"; },
         "names no model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's objects, so each case starts from an empty scene.
        engine.clearScene();
        // Dormant objects let the bad value be set before the component wakes. The settings are
        // checked during wake, so an object that was already awake would have been checked with
        // its defaults.
        Object& root = engine.createDormant("Environment");
        Object& obj = engine.createDormant("Thing", &root);
        c.build(obj);
        // Capture begins just before wake, so the text examined holds only what waking printed.
        testing::internal::CaptureStderr();
        engine.wake(root);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("/Environment/Thing"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expectedText), std::string::npos) << err;
    }
    // Good settings say nothing.
    engine.clearScene();
    Object& fine = engine.createDormant("Fine");
    fine.addComponent<MeshRenderer>().mesh = "capsule";
    // Camera and Light keep their default values here, so the defaults themselves must pass the
    // checks.
    fine.addComponent<Camera>();
    fine.addComponent<Light>();
    testing::internal::CaptureStderr();
    engine.wake(fine);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(VisualTest, ActiveCamerasComeInDepthOrderWithoutHiddenOnes) {
    auto camera = [&](const char* name, float depth, Object* parent = nullptr) -> Camera& {
        auto& c = engine.createObject(name, parent).addComponent<Camera>();
        // The depth is assigned after the component is added, so an order fixed at the moment of
        // adding would be wrong.
        c.depth = depth;
        return c;
    };
    camera("Main Camera", 0);
    camera("MinimapCam", -1);
    // A camera below an active parent still counts, so the search has to reach past root objects.
    Object& rig = engine.createObject("Rig");
    camera("ChaseCam", 5, &rig);
    // This camera and the one under the inactive parent have the greatest depths, so if either
    // were wrongly included it would show up at the end of the list.
    camera("Disabled", 9).setEnabled(false);
    Object& off = engine.createObject("Off");
    camera("UnderInactive", 8, &off);
    off.setActive(false);

    std::vector<std::string> names;
    // Creation order gives depths 0, -1, 5; the expected list is sorted to -1, 0, 5.
    for (Camera* c : activeCameras(engine)) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"MinimapCam", "Main Camera", "ChaseCam"}));
}

TEST(VisualRegistry, ExposesEveryClassWithItsFields) {
    // A local registry, so the types found below can only come from the registration call under
    // test.
    Registry registry;
    registerVisualComponents(registry);
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"MeshRenderer", {"mesh", "size", "material", "color", "texture", "textureOffset"}},
        {"Camera", {"fieldOfView", "nearClip", "farClip", "depth", "background"}},
        {"Light", {"kind", "color", "intensity"}},
        {"SceneryRow",
         {"mesh", "size", "material", "color", "from", "to", "spacing", "lift", "jitter",
          "sizeJitter", "seed"}},
        {"VisualHinge", {"jointAxis", "hingeAxis", "pivot"}},
        {"DugHeap", {"source", "component", "field", "carried", "loads", "smallest"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = registry.find(c.type);
        // Fatal on failure, because t is dereferenced for every field name. Only the listed fields
        // are required; additional ones would not fail the test.
        ASSERT_NE(t, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
    }
}

// Where a copy of a row stands: the foot of its matrix (the lift and size taken back out).
Vec3 footOf(const SceneryRow& row, const Mat4& placed) {
    // Size is the first thing applied to a point, so its inverse multiplies on the right and
    // cancels it. The local point -lift then lands on the foot: with lift {0, 1, 0}, a copy
    // centred at (0, 1, 10) gives (0, 0, 10). No component of size may be zero, or the inverse
    // does not exist.
    return Vec3(placed * glm::inverse(glm::scale(Mat4(1), row.size)) * Vec4(-row.lift, 1));
}

TEST(SceneryRows, CopiesStandAlongTheLineAndStretchedPiecesSpanIt) {
    struct Case {
        const char* what;
        Vec3 from, to;
        float spacing, jitter;
        size_t copies;
    };
    // A spaced row has floor(length / spacing) + 1 copies, counting the one at the start: 20 / 5
    // gives 5, and 22 / 5 also gives 5 with 2 m left over. A spacing of 0 asks for one stretched
    // piece instead.
    const Case cases[] = {
        {"every 5 m over 20 m", {0, 0, 0}, {0, 0, 20}, 5, 0, 5},
        {"a remainder shorter than the spacing", {0, 0, 0}, {0, 0, 22}, 5, 0, 5},
        {"a row across x", {-10, 0, 3}, {10, 0, 3}, 4, 0, 6},
        {"wobbling copies", {0, 0, 0}, {0, 0, 100}, 10, 3, 11},
        {"a stretched run", {5, 0, -20}, {5, 0, 40}, 0, 0, 1},
        {"a run of no length", {1, 0, 1}, {1, 0, 1}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneryRow row;
        row.from = c.from, row.to = c.to, row.spacing = c.spacing, row.jitter = c.jitter;
        row.size = {0.4f, 2, 0.4f};
        row.lift = {0, 1, 0};
        const std::vector<Mat4> placed = row.placements();
        ASSERT_EQ(placed.size(), c.copies);
        // Normalizing a zero vector would give NaN, so the run of no length uses a zero direction.
        const Vec3 dir = glm::length(c.to - c.from) > 0 ? glm::normalize(c.to - c.from) : Vec3(0);
        for (size_t i = 0; i < placed.size(); ++i) {
            // The matrix's third column is the piece's local z axis, so its length is the
            // stretched length: 60 for the run from z -20 to 40. A run of no length is held at
            // 0.01, so the piece never collapses to nothing.
            if (c.spacing <= 0) {
                // One piece from end to end, its middle lifted.
                EXPECT_NEAR(glm::length(Vec3(placed[i][2])),
                            std::max(glm::length(c.to - c.from), 0.01f), 1e-3);
                // For the run from (5, 0, -20) to (5, 0, 40) this is (5, 1, 10).
                const Vec3 middle = (c.from + c.to) * 0.5f + row.lift;
                EXPECT_LT(glm::length(Vec3(placed[i][3]) - middle), 1e-3f);
                continue;
            }
            const Vec3 place = c.from + dir * (c.spacing * static_cast<float>(i));
            // The factor 1.5 leaves room for wobble on both ground axes at once: 3 m on each is
            // about 4.24 m away, within the 4.5 m allowed. With no jitter only the 1 mm tolerance
            // remains.
            EXPECT_LE(glm::length(footOf(row, placed[i]) - place), c.jitter * 1.5f + 1e-3f)
                << "copy " << i;
            EXPECT_NEAR(footOf(row, placed[i]).y, 0, 1e-3) << "copies stand on the line";
        }
    }
}

// A trunk row and a crown row with one seed put every crown over its trunk; another seed
// wobbles otherwise, and the same fields always give the same copies.
TEST(SceneryRows, RowsSharingASeedWobbleAlike) {
    SceneryRow trunks, crowns, other;
    // Pointers, so that the loop changes the three rows themselves and not copies. Each row is 120
    // long at spacing 12, which makes 11 copies.
    for (SceneryRow* r : {&trunks, &crowns, &other}) {
        r->from = {0, 0, 0}, r->to = {0, 0, 120}, r->spacing = 12, r->jitter = 4;
        r->sizeJitter = 0.3f;
    }
    trunks.size = {0.4f, 3, 0.4f}, trunks.lift = {0, 1.5f, 0};
    crowns.size = {4, 4.5f, 4}, crowns.lift = {0, 5, 0};
    // The trunks and crowns both keep the default seed; only this row departs from it.
    other.seed = 7;
    const auto t = trunks.placements(), c = crowns.placements(), o = other.placements();
    ASSERT_EQ(t.size(), c.size());
    int differ = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        // The fourth column holds the position. Size and lift differ between the two rows, so
        // matching x and z shows that neither affects the wobble.
        const Vec3 tt(t[i][3]), cc(c[i][3]);
        EXPECT_NEAR(tt.x, cc.x, 1e-3) << i;
        EXPECT_NEAR(tt.z, cc.z, 1e-3) << i;
        EXPECT_GT(cc.y, tt.y) << "the crown stands above its trunk";
        // Offsets in x and z are summed and must exceed 5 cm to count. A single differing copy is
        // enough, since two seeds may place some copies close together.
        if (std::abs(o[i][3].x - tt.x) + std::abs(o[i][3].z - tt.z) > 0.05f) ++differ;
    }
    EXPECT_GT(differ, 0) << "another seed places copies elsewhere";
    // Compared exactly, without tolerance: a second call must not carry on from random state left
    // by the first.
    EXPECT_EQ(trunks.placements(), t);
}

// A dump bed's joint turns it about its own z axis; its look hinges about the rear bottom
// edge instead, by the same angle, the front rising and the hinge staying put.
TEST(VisualHingeLook, TurnsTheLookAboutTheHingeByTheJointsAngle) {
    VisualHinge h;
    h.jointAxis = {0, 0, 1};
    // A positive turn about -x lifts points on the +z side, which is what makes the front rise.
    h.hingeAxis = {-1, 0, 0};
    h.pivot = {0, -0.6f, -2.3f};
    const Vec3 at{0, 1.4f, -1};
    struct Case {
        float degrees;  // the joint's angle as the clip sets it
        float reads;    // the signed angle the look takes
    };
    // Angles are read as signed, so 359.5 becomes -0.5 and the front dips by about 0.04 instead of
    // the look taking almost a full turn.
    for (const Case c : {Case{0, 0}, Case{30, 30}, Case{50, 50}, Case{359.5f, -0.5f}}) {
        SCOPED_TRACE(c.degrees);
        const Quat q = quatFromEuler({0, 0, c.degrees});
        EXPECT_NEAR(h.jointAngle(q), c.reads, 1e-3);
        const Mat4 m = h.lookMatrix(at, q, {1, 1, 1});
        // The pivot must stay at (0, 0.8, -3.3) for every angle, which would fail if the look
        // turned about the object's own origin.
        const Vec3 hinge = Vec3(m * Vec4(h.pivot, 1));
        EXPECT_NEAR(glm::length(hinge - (at + h.pivot)), 0, 1e-4) << "the hinge moved";
        // This point is level with the pivot and 4.6 in front of it, so its rise is 4.6 times the
        // sine of the angle: 2.3 at 30 degrees.
        const Vec3 front = Vec3(m * Vec4(0, -0.6f, 2.3f, 1));
        const float rise = 4.6f * std::sin(glm::radians(c.reads));
        EXPECT_NEAR(front.y, at.y - 0.6f + rise, 1e-3) << "the front rises about the hinge";
        EXPECT_NEAR(front.x, at.x, 1e-4) << "it does not tip sideways";
    }
    // A joint turning about another axis than the one named leaves the look still.
    EXPECT_NEAR(h.jointAngle(quatFromEuler({20, 0, 0})), 0, 1e-4);
}

// A game script's stand-in: it counts the loads taken from a heap in a number field, as the
// excavator's bucket does.
class LoadCounter : public Behaviour<LoadCounter> {
public:
    static constexpr const char* kTypeName = "LoadCounter";
    static void describe(TypeBuilder<LoadCounter>& t) {
        // DugHeap refers to its component and field by name, so both fields are registered under
        // the names the test uses.
        t.field("num", &LoadCounter::num).field("label", &LoadCounter::label);
    }
    int num = 0;
    // A text field, there so that a heap can name a field that exists but cannot be counted.
    std::string label = "bucket";
};

// The heap sinks a share at each load the game counts as taken, and one more while the full
// bucket is on its way, never past empty; the look is all it changes.
TEST_F(VisualTest, AHeapIsDrawnSmallerAsItsLoadsAreTaken) {
    Object& bucket = engine.createObject("Bucket");
    auto& counter = bucket.addComponent<LoadCounter>();
    Object& load = engine.createObject("MudLoad", &bucket);
    // The load's active flag stands for a full bucket, so the heap starts with nothing on its way.
    load.setActive(false);
    Object& mound = engine.createObject("Mound");
    auto& heap = mound.addComponent<DugHeap>();
    heap.source = bucket.ref();
    heap.component = "LoadCounter";
    heap.field = "num";
    heap.carried = load.ref();
    // Four loads between full height and 0.2 make each one worth (1 - 0.2) / 4 = 0.2 of the
    // height.
    heap.loads = 4;
    heap.smallest = 0.2f;
    struct Case {
        int num;
        bool inBucket;
        float taken;
        float height;
    };
    // Height is 1 - 0.2 * taken: two counted and one in the bucket make 3, so 0.4. The total is
    // held between 0 and 4, so a negative count leaves the heap whole.
    const Case cases[] = {
        {0, false, 0, 1},    {0, true, 1, 0.8f}, {1, false, 1, 0.8f}, {2, true, 3, 0.4f},
        {4, false, 4, 0.2f}, {4, true, 4, 0.2f},  // a fifth load cannot come off
        {-1, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << (c.inBucket ? " and one in the bucket" : ""));
        counter.num = c.num;
        load.setActive(c.inBucket);
        EXPECT_NEAR(heap.taken(), c.taken, 1e-5);
        const Vec3 s = heap.lookScale();
        EXPECT_NEAR(s.y, c.height, 1e-5);
        // At height 0.4 the width is 0.7, and an emptied heap at 0.2 keeps a width of 0.6.
        EXPECT_NEAR(s.x, 0.5f + 0.5f * c.height, 1e-5) << "the foot narrows half as much";
        EXPECT_EQ(s.x, s.z);
        EXPECT_EQ(mound.transform().localScale(), Vec3(1, 1, 1)) << "only the look changes";
    }
    // Named wrongly, the heap is drawn whole and awake says what is missing and where.
    struct Wrong {
        const char* component;
        const char* field;
        const char* said;
    };
    // The cases are a component the bucket does not have, a field its component does not have, and
    // a field that exists but holds text instead of a number.
    for (const Wrong& w : {Wrong{"MudJaw", "num", "DugHeap.component \"MudJaw\""},
                           Wrong{"LoadCounter", "count", "DugHeap.field \"count\""},
                           Wrong{"LoadCounter", "label", "DugHeap.field \"label\""}}) {
        SCOPED_TRACE(w.said);
        // Kept dormant until the names are set, since waking is what reports them. The parent
        // makes the expected path more than a bare object name.
        Object& root = engine.createDormant("Level");
        Object& slide = engine.createDormant("Slide", &root);
        auto& bad = slide.addComponent<DugHeap>();
        bad.source = bucket.ref();
        bad.component = w.component;
        bad.field = w.field;
        // With two loads already counted, a correctly named heap would be drawn smaller, so a
        // scale of 1 below shows the fallback at work and not merely an untouched heap.
        counter.num = 2;
        load.setActive(false);
        testing::internal::CaptureStderr();
        engine.wake(root);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("/Level/Slide"), std::string::npos) << err;
        EXPECT_NE(err.find(w.said), std::string::npos) << err;
        EXPECT_EQ(bad.lookScale(), Vec3(1, 1, 1));
    }
}

}  // namespace
}  // namespace rc
