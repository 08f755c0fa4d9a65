#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/visual_components.h"

namespace rc {
namespace {

class VisualTest : public ::testing::Test {
protected:
    VisualTest() { resetProcessState(); }
    Engine engine;
};

TEST(MeshKindNames, ParseTheFivePrimitivesAndNothingElse) {
    struct Case {
        const char* name;
        MeshKind kind;
    };
    const Case cases[] = {
        {"box", MeshKind::Box},     {"cylinder", MeshKind::Cylinder}, {"sphere", MeshKind::Sphere},
        {"plane", MeshKind::Plane}, {"capsule", MeshKind::Capsule},   {"Box", MeshKind::Unknown},
        {"", MeshKind::Unknown},    {"cube", MeshKind::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(parseMeshKind(c.name), c.kind) << '"' << c.name << '"';
}

// The bulldozer scrolls its tracks through the main texture's offset; other texture names
// keep their own offsets.
TEST_F(VisualTest, TextureOffsetsAreKeptPerTextureName) {
    auto& r = engine.createObject("Tracks").addComponent<MeshRenderer>();
    r.setTextureOffset("_MainTex", {0, 2.5f});
    EXPECT_EQ(r.textureOffset, Vec3(0, 2.5f, 0));
    EXPECT_EQ(r.getTextureOffset("_MainTex"), Vec2(0, 2.5f));
    EXPECT_EQ(r.getTextureOffset(""), Vec2(0, 2.5f));

    r.setTextureOffset("_BumpMap", {1, 1});
    r.setTextureOffset("_BumpMap", {3, 4});
    EXPECT_EQ(r.getTextureOffset("_BumpMap"), Vec2(3, 4));
    EXPECT_EQ(r.getTextureOffset("_MainTex"), Vec2(0, 2.5f));
    EXPECT_EQ(r.getTextureOffset("_Other"), Vec2(0, 0));

    r.setTextureOffset("_MainTex", {0, -1.5f});
    EXPECT_EQ(r.textureOffset, Vec3(0, -1.5f, 0));
}

TEST_F(VisualTest, ScriptsSwapTheMaterialAndHideTheRenderer) {
    auto& r = engine.createObject("patch").addComponent<MeshRenderer>();
    r.material = "road";
    r.setMaterial("afterMat");
    EXPECT_EQ(r.material, "afterMat");
    MeshRenderer::type().method("SetMaterial")->call(r, {Value("asphalt")});
    EXPECT_EQ(r.material, "asphalt");
    r.setEnabled(false);
    EXPECT_FALSE(r.isActiveAndEnabled());
}

TEST_F(VisualTest, BadSettingsAreReportedWithTheObjectPath) {
    struct Case {
        const char* name;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.clearScene();
        Object& root = engine.createDormant("Environment");
        Object& obj = engine.createDormant("Thing", &root);
        c.build(obj);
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
    fine.addComponent<Camera>();
    fine.addComponent<Light>();
    testing::internal::CaptureStderr();
    engine.wake(fine);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(VisualTest, ActiveCamerasComeInDepthOrderWithoutHiddenOnes) {
    auto camera = [&](const char* name, float depth, Object* parent = nullptr) -> Camera& {
        auto& c = engine.createObject(name, parent).addComponent<Camera>();
        c.depth = depth;
        return c;
    };
    camera("Main Camera", 0);
    camera("MinimapCam", -1);
    Object& rig = engine.createObject("Rig");
    camera("ChaseCam", 5, &rig);
    camera("Disabled", 9).setEnabled(false);
    Object& off = engine.createObject("Off");
    camera("UnderInactive", 8, &off);
    off.setActive(false);

    std::vector<std::string> names;
    for (Camera* c : activeCameras(engine)) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"MinimapCam", "Main Camera", "ChaseCam"}));
}

TEST(VisualRegistry, ExposesEveryClassWithItsFields) {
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
    };
    for (const Case& c : cases) {
        const TypeInfo* t = registry.find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
    }
}

}  // namespace
}  // namespace rc
