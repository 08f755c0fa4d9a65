// The client's parts that need no window: meshes, patterns, the sun's shadow box,
// synthesised sounds and the mapping of keys and on-screen buttons onto the driven vehicle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/session.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/engine.h"
#include "platform/input/input_mapper.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/render/camera_rig.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_library.h"
#include "platform/render/shadow_map.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/camera.h"

namespace rc::render::test {

TEST(MeshLibrary, EveryPrimitiveSpansOneMetreWithSoundTriangles) {
    struct Case {
        MeshKind kind;
        Vec3 extent;  // size of the bounding box
        MeshDetail detail;
    };
    using enum MeshDetail;
    const Case cases[] = {
        {MeshKind::Box, {1, 1, 1}, Near},        {MeshKind::Cylinder, {1, 1, 1}, Near},
        {MeshKind::Sphere, {1, 1, 1}, Near},     {MeshKind::Capsule, {1, 1, 1}, Near},
        {MeshKind::Plane, {1, 0, 1}, Near},      {MeshKind::Sphere, {1, 1, 1}, Far},
        {MeshKind::Capsule, {1, 1, 1}, Far},     {MeshKind::Cylinder, {1, 1, 1}, Far},
        {MeshKind::Box, {1, 1, 1}, Far},         {MeshKind::Sphere, {1, 1, 1}, Distant},
        {MeshKind::Capsule, {1, 1, 1}, Distant}, {MeshKind::Cylinder, {1, 1, 1}, Distant},
        {MeshKind::Box, {1, 1, 1}, Distant},     {MeshKind::Plane, {1, 0, 1}, Distant}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " at detail " +
                     std::to_string(static_cast<int>(c.detail)));
        const MeshData m = buildMesh(c.kind, c.detail);
        // Coarser round meshes are lighter at each step; the rest are the same mesh.
        const size_t finer = buildMesh(c.kind, c.detail == Distant ? Far : Near).indices.size();
        const bool round = c.kind == MeshKind::Sphere || c.kind == MeshKind::Capsule ||
                           c.kind == MeshKind::Cylinder;
        if (c.detail != Near) {
            if (round) {
                EXPECT_LE(m.indices.size() * 3, finer * 2);
            } else {
                EXPECT_EQ(m.indices.size(), finer);
            }
        }
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(hi[a] - lo[a], c.extent[a], 1e-4) << "axis " << a;
            EXPECT_NEAR(hi[a] + lo[a], 0, 1e-4) << "centred on axis " << a;
        }
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        // No degenerate triangles (they would show as cracks under software rasterisers).
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 a = m.vertices[m.indices[t]].position,
                       b = m.vertices[m.indices[t + 1]].position,
                       d = m.vertices[m.indices[t + 2]].position;
            EXPECT_GT(glm::length(glm::cross(b - a, d - a)), 1e-7f) << "triangle " << t / 3;
            // One winding about the outward normals, or culling would drop faces in view.
            const Vec3 normals = m.vertices[m.indices[t]].normal +
                                 m.vertices[m.indices[t + 1]].normal +
                                 m.vertices[m.indices[t + 2]].normal;
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), normals), 0) << "triangle " << t / 3;
        }
    }
    EXPECT_TRUE(buildMesh(MeshKind::Unknown).vertices.empty());
}

TEST(MeshLibrary, DetailFollowsTheSizeOnScreen) {
    struct Case {
        const char* what;
        float reach, distance;
        MeshDetail detail;
    };
    const Case cases[] = {
        {"a tree crown beside the road", 1.5f, 20, MeshDetail::Near},
        {"a tree crown across the site", 1.5f, 60, MeshDetail::Far},
        {"a tree crown on the horizon", 1.5f, 150, MeshDetail::Distant},
        {"a storage tank as far as that crown", 6, 60, MeshDetail::Near},
        {"a post at arm's length", 0.5f, 2, MeshDetail::Near},
        {"the eye inside a sphere", 1, 0, MeshDetail::Near},
    };
    for (const Case& c : cases) EXPECT_EQ(meshDetailAt(c.reach, c.distance), c.detail) << c.what;
}

TEST(MaterialLibrary, LooksAndPatterns) {
    EXPECT_EQ(materialLook("no such look").pattern, Pattern::Plain);
    EXPECT_EQ(materialLook("").base, materialLook("no such look").base);
    EXPECT_TRUE(materialLook("arrow").unlit);
    EXPECT_EQ(texturePattern("track"), Pattern::Treads);
    EXPECT_EQ(texturePattern(""), Pattern::Plain);
    EXPECT_EQ(texturePattern("anything"), Pattern::Noise) << "a named texture never vanishes";
    for (Pattern p : {Pattern::Plain, Pattern::Noise, Pattern::Stripes, Pattern::Panels,
                      Pattern::Treads, Pattern::Arrow}) {
        const auto px = patternPixels(p);
        ASSERT_EQ(px.size(), size_t(kPatternSize * kPatternSize * 4));
        EXPECT_EQ(px, patternPixels(p)) << "deterministic";
        // Tiles repeat: the last column blends into the first without a hard seam.
        int worst = 0;
        for (int y = 0; y < kPatternSize; ++y) {
            const int a = px[size_t((y * kPatternSize + kPatternSize - 1) * 4)];
            const int b = px[size_t((y * kPatternSize) * 4)];
            if (p == Pattern::Noise) worst = std::max(worst, std::abs(a - b));
        }
        EXPECT_LT(worst, 24);
    }
}

TEST(MaterialLibrary, PatchMapShowsPatchesOnBareGroundAndRepeatsWithoutASeam) {
    const auto px = patchPixels();
    ASSERT_EQ(px.size(), size_t(kPatchSize * kPatchSize * 4));
    EXPECT_EQ(px, patchPixels()) << "deterministic";
    int bare = 0, strong = 0, worstSeam = 0, worstInside = 0;
    auto at = [&](int x, int y) { return int(px[size_t((y * kPatchSize + x) * 4)]); };
    for (int y = 0; y < kPatchSize; ++y) {
        for (int x = 0; x < kPatchSize; ++x) {
            bare += at(x, y) < 32;
            strong += at(x, y) >= 192;
        }
        worstSeam = std::max({worstSeam, std::abs(at(kPatchSize - 1, y) - at(0, y)),
                              std::abs(at(y, kPatchSize - 1) - at(y, 0))});
        for (int x = 1; x < kPatchSize; ++x)
            worstInside = std::max(worstInside, std::abs(at(x, y) - at(x - 1, y)));
    }
    const int all = kPatchSize * kPatchSize;
    // Ground with patches here and there, not a wash of either.
    EXPECT_GT(bare, all / 5);
    EXPECT_GT(strong, all / 20);
    EXPECT_LT(strong, all / 3);
    EXPECT_LE(worstSeam, worstInside) << "the tile's edges meet as its inside does";
}

TEST(SoundSynth, EveryClipIsAudibleUnclippedAndLoopsCleanly) {
    for (std::string_view name : knownClips()) {
        SCOPED_TRACE(std::string(name));
        const auto s = synthClip(name);
        ASSERT_GT(s.size(), size_t(kSampleRate / 100));
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 2000) << "audible";
        EXPECT_LT(peak, 32767) << "never clipped";
        EXPECT_EQ(s, synthClip(name)) << "the same sound every run";
    }
    // Looping sounds end near where they begin, so the loop does not click.
    for (std::string_view name :
         {"music", "menu_music", "engine", "roller", "hydraulic", "pouring"}) {
        const auto s = synthClip(name);
        EXPECT_LT(std::abs(int(s.front()) - int(s.back())), 6000) << name;
    }
    const auto unknown = synthClip("not a sound");
    EXPECT_FALSE(unknown.empty()) << "a missing sound is heard as a beep";
    EXPECT_LT(unknown.size(), size_t(kSampleRate));
}

// A vehicle under the chase camera and the driving buttons on a canvas.
class InputMapping : public ::testing::Test {
protected:
    InputMapping() {
        engine.addSystem<UiSystem>(engine, Vec2(1920, 1080));
        Object& canvas = engine.createObject("DrvCanvas");
        canvas.addComponent<Canvas>();
        int i = 0;
        for (const char* name : {"Accelerator", "Brake", "Left", "Right"}) {
            Object& b = engine.createObject(name, &canvas);
            auto& rt = b.addComponent<RectTransform>();
            rt.setAnchoredPosition({-600.0f + 300.0f * static_cast<float>(i++), 0});
            b.addComponent<Image>();
            b.addComponent<Button>();
        }
        truck = &addVehicle("Truck", true);
    }
    DrivingController& addVehicle(const char* name, bool followed) {
        Object& v = engine.createObject(name);
        auto& dc = v.addComponent<DrivingController>();
        v.addComponent<VehicleCamera>().setEnabled(followed);
        return dc;
    }
    Button& button(const char* name) { return *engine.find(name)->getComponent<Button>(); }

    Engine engine;
    InputMapper input;
    DrivingController* truck = nullptr;
};

TEST_F(InputMapping, KeysAndOnScreenButtonsSetTheDrivenVehiclesInputs) {
    struct Case {
        const char* what;
        std::vector<Action> keys;
        std::vector<const char*> fingers;
        float throttle, brake, steer, handbrake;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 0, 0, 0, 0},
        {"up key", {Action::Accelerate}, {}, 1, 0, 0, 0},
        {"accelerator by finger", {}, {"Accelerator"}, 1, 0, 0, 0},
        {"brake by finger", {}, {"Brake"}, 0, 1, 0, 0},
        {"left and right together change nothing", {Action::SteerLeft}, {"Right"}, 0, 0, 0, 0},
        {"right key", {Action::SteerRight}, {}, 0, 0, 1, 0},
        {"left finger, handbrake key", {Action::Handbrake}, {"Left"}, 0, 0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Action a : c.keys) input.setAction(engine, a, true);
        for (const char* f : c.fingers) button(f).press();
        input.beforeFrame(engine);
        EXPECT_EQ(truck->throttleInput, c.throttle);
        EXPECT_EQ(truck->brakeInput, c.brake);
        EXPECT_EQ(truck->steerInput, c.steer);
        EXPECT_EQ(truck->handbrakeInput, c.handbrake);
        for (Action a : c.keys) input.setAction(engine, a, false);
        for (const char* f : c.fingers) button(f).release();
        input.beforeFrame(engine);
        EXPECT_EQ(truck->throttleInput, 0);
        EXPECT_EQ(truck->steerInput, 0);
    }
}

TEST_F(InputMapping, TheSidePressedLastSteersWhileBothAreHeld) {
    input.setAction(engine, Action::SteerLeft, true);
    input.beforeFrame(engine);
    EXPECT_EQ(truck->steerInput, -1);
    button("Right").press();
    truck->steerInput = 1;  // what the scene's own button drive does at the press
    input.beforeFrame(engine);
    EXPECT_EQ(truck->steerInput, 1);
    input.setAction(engine, Action::SteerLeft, false);
    input.beforeFrame(engine);
    EXPECT_EQ(truck->steerInput, 1) << "right alone now";
}

TEST_F(InputMapping, AKeyHoldsItsOnScreenButtonLikeAFinger) {
    input.setAction(engine, Action::Accelerate, true);
    EXPECT_TRUE(button("Accelerator").pressed());
    input.setAction(engine, Action::Accelerate, false);
    EXPECT_FALSE(button("Accelerator").pressed());
    // A hidden button is not pressed by its key; the vehicle still takes the key.
    engine.find("Brake")->getComponent<Image>()->setEnabled(false);
    input.setAction(engine, Action::Brake, true);
    EXPECT_FALSE(button("Brake").pressed());
    input.beforeFrame(engine);
    EXPECT_EQ(truck->brakeInput, 1);
}

TEST_F(InputMapping, ScriptBrakesHoldUntilThePlayerActsAndHandOversLeaveNoThrottle) {
    input.beforeFrame(engine);
    truck->brakeInput = 1;  // a parking script holds the truck
    input.beforeFrame(engine);
    EXPECT_EQ(truck->brakeInput, 1) << "no player input overrides the script";
    input.setAction(engine, Action::Accelerate, true);
    input.beforeFrame(engine);
    EXPECT_EQ(truck->throttleInput, 1);

    // Hand-over: the chase camera moves to another vehicle.
    truck->object().getComponent<VehicleCamera>()->setEnabled(false);
    DrivingController& roller = addVehicle("Roller", true);
    input.beforeFrame(engine);
    EXPECT_EQ(truck->throttleInput, 0) << "the vehicle left behind does not drive on";
    EXPECT_EQ(roller.throttleInput, 1) << "the held key drives the new one";
}

TEST_F(InputMapping, BadGamepadValuesReadAsRest) {
    input.setAnalog(std::nanf(""), INFINITY, -3);
    input.beforeFrame(engine);
    EXPECT_EQ(truck->steerInput, 0);
    EXPECT_EQ(truck->throttleInput, 0);
    EXPECT_EQ(truck->brakeInput, 0);
    input.setAnalog(-2, 0.5f, 0);
    input.beforeFrame(engine);
    EXPECT_EQ(truck->steerInput, -1);
    EXPECT_EQ(truck->throttleInput, 0.5f);
}

}  // namespace rc::render::test

namespace rc::render::test {

// Which view the client takes, as the game switches cameras on and off.
TEST(CameraRig, PlacedCamerasBeatTheChaseWhichBeatsTheTopLevelCamera) {
    Engine engine;
    Object& mainCam = engine.createObject("Main Camera");
    mainCam.transform().setPosition({0, 6, -12});
    mainCam.addComponent<Camera>();
    Object& truck = engine.createObject("Truck");
    truck.transform().setPosition({10, 0, 0});
    auto& vc = truck.addComponent<VehicleCamera>();
    vc.setEnabled(false);
    Object& level = engine.createObject("Level");
    Object& opening = engine.createObject("OpeningCam", &level);
    opening.addComponent<Camera>().background = {1, 0, 0, 1};
    opening.setActive(false);

    CameraRig rig;
    EXPECT_EQ(rig.update(engine, 0.016f).source, View::Source::SceneCamera);
    EXPECT_EQ(rig.update(engine, 0.016f).eye, Vec3(0, 6, -12));

    vc.setEnabled(true);  // the player boards
    View v = rig.update(engine, 0.016f);
    EXPECT_EQ(v.source, View::Source::VehicleChase);
    EXPECT_EQ(rig.followed(), &truck);
    EXPECT_NEAR(v.eye.z, -vc.distance, 1e-4) << "behind the truck, snapped on boarding";
    EXPECT_NEAR(v.eye.y, vc.height, 1e-4);

    opening.setActive(true);  // a mission's opening shot
    v = rig.update(engine, 0.016f);
    EXPECT_EQ(v.source, View::Source::SceneCamera);
    EXPECT_EQ(v.background, (Color{1, 0, 0, 1}));
    opening.setActive(false);
    EXPECT_EQ(rig.update(engine, 0.016f).source, View::Source::VehicleChase);

    // Turning: the chase eases round rather than jumping.
    truck.transform().setEulerAngles({0, 90, 0});
    v = rig.update(engine, 0.016f);
    EXPECT_GT(v.eye.x, 10 - vc.distance * 0.5f) << "still mostly where it was";
    for (int i = 0; i < 300; ++i) v = rig.update(engine, 0.016f);
    EXPECT_NEAR(v.eye.x, 10 - vc.distance, 0.05f) << "settled behind the turned truck";
}

// Mission 15 (level index 14) opens on its own camera while the walker's camera, placed
// later in the scene, is already on: the opening camera is the view for its two seconds
// (it is drawn at a higher depth), then the walker's camera takes over.
TEST(CameraRig, MissionFifteensOpeningCameraShowsOverTheWalkersCamera) {
    app::Session session(":memory:");
    std::string error;
    ASSERT_TRUE(session.startLevel(14, error)) << error;
    session.frame(1.0 / 60);
    Engine& engine = session.engine();
    Object* opening = engine.findPath("/LevelsParent/Level 14/OpeningCam");
    Object* walkerCam = engine.findPath("/ThirdPerson/WalkerCamera");
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(walkerCam, nullptr);
    ASSERT_TRUE(opening->activeInHierarchy());
    ASSERT_TRUE(walkerCam->activeInHierarchy()) << "both cameras are on during the opening";

    CameraRig rig;
    View v = rig.update(engine, 1.0f / 60);
    EXPECT_EQ(v.source, View::Source::SceneCamera);
    EXPECT_EQ(v.eye, opening->transform().position());

    session.advance(2.2, 60);
    ASSERT_FALSE(opening->activeInHierarchy());
    v = rig.update(engine, 1.0f / 60);
    EXPECT_EQ(v.eye, walkerCam->transform().position());
}

}  // namespace rc::render::test

#include <SDL.h>
#include "platform/sound_output/mixer_audio_backend.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace rc::render::test {

// The mixer backend on SDL's dummy device (no sound card needed).
TEST(MixerAudio, VoicesOwnTheirStateOnlyWhileTheyPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MixerAudioBackend mixer;
    std::string error;
    ASSERT_TRUE(mixer.open(error)) << error;
    EXPECT_NEAR(mixer.clipLength("click"), 0.06f, 1e-3);
    EXPECT_NEAR(mixer.clipLength("music"), 8.0f, 1e-3);
    EXPECT_GT(mixer.clipLength("made up"), 0) << "an unknown clip still has a length";

    const VoiceId a = mixer.start("engine", 1, true);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(mixer.mixer().voiceCount(), 1u);
    mixer.stop(a);
    const VoiceId b = mixer.start("roller", 0.5f, true);
    EXPECT_NE(a, b);
    mixer.stop(a);  // a late stop of the ended voice
    mixer.setVolume(a, 0);
    mixer.setHeld(a, true);
    EXPECT_TRUE(mixer.mixer().isLive(b)) << "the later voice plays on";
    mixer.setHeld(b, true);
    mixer.setHeld(b, false);
    mixer.stop(b);
    mixer.stop(0);
    mixer.stop(9999);  // unknown voices are ignored
    // The clips played are made on the worker; the rest wait until the client asks for
    // them behind its first frame.
    mixer.clips().waitUntilMade();
    EXPECT_EQ(mixer.clips().madeCount(), 2u) << "the engine and the roller";
    mixer.expectAll();
    mixer.clips().waitUntilMade();
    EXPECT_EQ(mixer.clips().madeCount(), knownClips().size());
}

// The client opens the device on a thread while its window comes up; a sound the game
// starts meanwhile waits in the mixer and plays through once the device runs.
TEST(MixerAudio, AVoiceStartedWhileTheDeviceOpensIsHeardOnceItPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MixerAudioBackend mixer;
    mixer.openInBackground();
    const VoiceId click = mixer.start("click", 1, false);
    ASSERT_NE(click, 0u);
    std::string error;
    ASSERT_TRUE(mixer.finishOpening(error)) << error;
    EXPECT_TRUE(mixer.finishOpening(error)) << "asking again keeps the open device";
    // The device's callback plays the click to its end (a deadline, not a measurement).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mixer.mixer().isLive(click) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer.mixer().isLive(click)) << "the click was never mixed";
}

// Without a device the game plays silently: opening fails with a reason, now or on the
// thread, and leaves SDL's audio as it found it for a later try.
TEST(MixerAudio, NoDeviceFailsWithAReasonAndLeavesSdlAsItWas) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "on the thread" : "at once");
        const char* before = std::getenv("SDL_AUDIODRIVER");
        const std::string kept = before ? before : "";
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        std::string error;
        {
            MixerAudioBackend mixer;
            if (background) mixer.openInBackground();
            EXPECT_FALSE(background ? mixer.finishOpening(error) : mixer.open(error));
        }
        EXPECT_NE(error.find("no_such_driver"), std::string::npos) << error;
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
        if (before)
            setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        MixerAudioBackend later;
        EXPECT_TRUE(later.open(error)) << error;
    }
}

TEST(ShadowMap, TheSunsBoxCoversTheGroundAheadAndMovesInWholeTexels) {
    View view;
    view.eye = {3, 8, -10};
    view.forward = glm::normalize(Vec3(0.2f, -0.4f, 1));
    const Vec3 sun = glm::normalize(Vec3(0.3f, -1, 0.4f));
    constexpr int kTexels = 1024;
    const ShadowBox box = fitShadowBox(view, sun, 40, kTexels);
    auto mapped = [](const ShadowBox& b, Vec3 p) { return Vec3(b.lightViewProj * Vec4(p, 1)); };
    // The ground under the eye and well ahead of it lies inside the map's depth range.
    const Vec3 ahead = Vec3(view.eye.x, 0, view.eye.z) + 30.0f * Vec3(0.2f, 0, 1);
    for (const Vec3& p :
         {Vec3(view.eye.x, 0, view.eye.z), ahead, Vec3(view.eye.x, 20, view.eye.z)}) {
        const Vec3 m = mapped(box, p);
        for (int a = 0; a < 3; ++a) EXPECT_LT(std::abs(m[a]), 1.0f) << "axis " << a;
    }
    // Gliding the eye moves a fixed point on the map by whole texels only, never a fraction
    // (a fraction makes shadow edges crawl).
    const float texel = 2.0f / kTexels;  // in clip units
    const Vec3 mark(5, 0, 12);
    for (int step = 1; step < 12; ++step) {
        View moved = view;
        moved.eye += Vec3(0.013f, 0, 0.007f) * static_cast<float>(step);
        const Vec3 d =
            (mapped(fitShadowBox(moved, sun, 40, kTexels), mark) - mapped(box, mark)) / texel;
        EXPECT_NEAR(d.x, std::round(d.x), 0.02f) << "step " << step;
        EXPECT_NEAR(d.y, std::round(d.y), 0.02f) << "step " << step;
    }
}

TEST(ShadowMap, FlatAndFarMeshesCastNoShadow) {
    View view;
    view.eye = {0, 6, -12};
    view.forward = glm::normalize(Vec3(0, -0.3f, 1));
    const ShadowBox box = fitShadowBox(view, Vec3(0.3f, -1, 0.4f), 40, 1024);
    struct Case {
        const char* what;
        Vec3 at, size, eulerDegrees;
        bool casts;
    };
    const Case cases[] = {
        {"a truck on the road", {0, 1.5f, 10}, {3, 3, 7}, {0, 0, 0}, true},
        {"the road strip", {0, 0.02f, 0}, {10, 0.04f, 300}, {0, 0, 0}, false},
        {"a parking pad", {4, 0.03f, 20}, {4.6f, 0.04f, 8.6f}, {0, 0, 0}, false},
        {"a thin upright blade", {0, 1, 8}, {3, 1.2f, 0.08f}, {0, 0, 0}, true},
        {"a tipped thin plate", {0, 1, 8}, {3, 0.05f, 2}, {40, 0, 0}, true},
        {"a house far behind", {0, 4, -200}, {12, 8, 10}, {0, 0, 0}, false},
        {"a tower just outside the box", {0, 10, 85}, {10, 20, 10}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mat4 model = glm::translate(Mat4(1), c.at) *
                           glm::mat4_cast(glm::quat(glm::radians(c.eulerDegrees))) *
                           glm::scale(Mat4(1), c.size);
        EXPECT_EQ(castsShadow(box, model), c.casts);
    }
}

}  // namespace rc::render::test

#include "platform/render/ui_painter.h"

namespace rc::render::test {

// Only a UI whose lowest image hides the whole view behind one opaque colour may be laid
// as the view's clear: any other look drawn that way would lose its corners, its cut, its
// translucency or its pressed tint.
TEST(UiBackdrop, OnlyAnOpaquePlainImageOverTheWholeViewBecomesTheClear) {
    struct Case {
        const char* what;
        const char* sprite;
        Color color;
        FillMethod fill;
        Vec2 anchorMax;  // the image spans from (0, 0) to here
        bool button;
        bool backdrop;
    };
    const Color dark{36 / 255.0f, 39 / 255.0f, 43 / 255.0f, 1};
    const Case cases[] = {
        {"plain and opaque over the whole view", "", dark, FillMethod::None, {1, 1}, false, true},
        {"nearly opaque draws as opaque",
         "",
         {0.2f, 0.3f, 0.4f, 0.999f},
         FillMethod::None,
         {1, 1},
         false,
         true},
        {"translucent", "", {0.2f, 0.3f, 0.4f, 0.9f}, FillMethod::None, {1, 1}, false, false},
        {"rounded corners", "panel", dark, FillMethod::None, {1, 1}, false, false},
        {"cut by its fill", "", dark, FillMethod::Horizontal, {1, 1}, false, false},
        {"short of the right edge", "", dark, FillMethod::None, {0.99f, 1}, false, false},
        {"a button's own image", "", dark, FillMethod::None, {1, 1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.addSystem<UiSystem>(engine, Vec2(1280, 720));
        Object& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Object& back = engine.createObject("Background", &canvas);
        auto& rt = back.addComponent<RectTransform>();
        rt.setAnchors({0, 0}, c.anchorMax);
        rt.setSizeDelta({0, 0});
        auto& img = back.addComponent<Image>();
        img.sprite = c.sprite;
        img.color = c.color;
        img.fillMethod = c.fill;
        img.setFillAmount(0.5f);
        if (c.button) back.addComponent<Button>();
        Object& title = engine.createObject("Title", &canvas);
        title.addComponent<RectTransform>();
        title.addComponent<Image>().color = {1, 0.7f, 0, 1};

        UiPainter painter;
        Color clear{0, 0, 0, 0};
        EXPECT_EQ(painter.backdrop(engine, {1280, 720}, clear), c.backdrop);
        if (!c.backdrop) continue;
        // Exactly the eight-bit colour the UI would have drawn, so the picture is the same.
        const float got[] = {clear.r, clear.g, clear.b},
                    drawn[] = {c.color.r, c.color.g, c.color.b};
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(got[k], std::round(drawn[k] * 255) / 255) << "channel " << k;
        EXPECT_EQ(clear.a, 1);
    }
}

}  // namespace rc::render::test
