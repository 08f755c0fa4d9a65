#pragma once
// A small world for testing game scripts: a headless session with every platform system
// and an in-memory save, scene snippets loaded from YAML text, and frame stepping; plus
// what most scripts report to (a level controller, a hint panel), contacts between
// objects by path, and a button press by method name.
//
// GameFixture is the usual form. A test that needs several worlds (a fresh one per case,
// or one per run of the game over a save file) makes GameWorld objects itself.
//
//   class DumperTest : public GameFixture {};
//   TEST_F(DumperTest, TipsTheBed) {
//       load(R"(
//   objects:
//     - name: Truck
//       components: [{type: Dumper, ...}]
//   )");
//       frames(1);
//       ...
//   }

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/registry.h"
#include "app/session.h"
#include "game/level/ui_script.h"
#include "game/state/general.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/scene_parser.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class GameWorld {
public:
    /// A new session; the process state is reset first, as a program start does. With
    /// Simulated physics Bullet moves the bodies and finds the contacts.
    explicit GameWorld(const std::string& savePath = ":memory:",
                       app::Physics physics = app::Physics::InjectedOnly)
        : session_(savePath, app::buildScenes(), physics) {}

    rc::Engine& engine() { return session_.engine(); }
    rc::SettingsStore& store() { return session_.store(); }
    app::Session& session() { return session_; }

    /// Builds a scene snippet into the running scene (prefabs from assets/prefabs); fails
    /// the test with the loader's messages if it does not load.
    void load(const std::string& yaml) {
        rc::SceneLoadOptions options;
        options.prefabDir = std::string(ROADCREW_SOURCE_DIR) + "/assets/prefabs";
        rc::SceneParseResult r =
            rc::parseSceneText(yaml, "test.yaml", app::componentRegistry(), options);
        ASSERT_TRUE(r.ok()) << rc::joinSceneErrors(r.errors);
        rc::instantiateScene(engine(), r.scene);
    }

    /// An object by hierarchy path; fails the test if it is not there.
    rc::Object& at(const std::string& path) {
        rc::Object* o = engine().findPath(path);
        EXPECT_NE(o, nullptr) << "no object at " << path;
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }

    /// A component of the object at `path`.
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path << " has no " << T::kTypeName;
        if (!c) throw std::runtime_error(path + " lacks a component");
        return *c;
    }

    /// Starts the next case of a table in the same session: the process-wide state (the
    /// level index, the scripts' statics) as at a program start, and an empty scene.
    void freshScene() {
        rc::resetProcessState();
        engine().clearScene();
    }

    void frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) session_.frame(1.0 / fps);
    }
    void advance(double seconds, int fps = 60) { session_.advance(seconds, fps); }
    /// Runs at least one physics step.
    void step() { advance(0.03); }
    /// Exactly `n` physics steps: frames of 0.02 s, one step each.
    void steps(int n) { frames(n, 50); }
    /// Stops (true) or restarts scaled time, as the pause dialog does.
    void pause(bool paused) { engine().time().setTimeScale(paused ? 0.0f : 1.0f); }

    // ---- The level around a script ----

    /// Sets the level index being played.
    void playLevel(int level) { game::General::CurrentLevel = level; }

    /// A level controller that only takes verdicts: it sits on an inactive object, so none
    /// of its own start-up runs, and it is made the controller of the running mission.
    /// Calling it again puts a fresh controller in charge, so a test can see whether a
    /// script reports success a second time.
    game::UIScript& addController() {
        rc::Object& holder = engine().createObject("Controller");
        holder.setActive(false);
        auto& ui = holder.addComponent<game::UIScript>();
        game::UIScript::instance = ui.refAs<game::UIScript>();
        return ui;
    }
    /// The controller in charge has been told of success.
    bool succeeded() {
        game::UIScript* ui = game::UIScript::instance.get();
        return ui && ui->successFlag;
    }

    /// A hint panel at /Hints with its line at /Hints/Line.
    void addHints() {
        load(R"(
objects:
  - name: Hints
    components: [{type: Image, enabled: false}, {type: runtimeinstruction}]
    children:
      - name: Line
        active: false
        components: [{type: Text}]
)");
    }
    /// The hint line's text, shown or not.
    std::string hintText() { return get<rc::Text>("/Hints/Line").text(); }
    bool hintShown() { return at("/Hints/Line").activeSelf(); }
    /// The hint line's text while it shows, "" otherwise.
    std::string hint() { return hintShown() ? hintText() : std::string(); }

    // ---- Contacts ----

    /// Contacts between the first colliders of two objects: enter at the next physics step,
    /// stay every step after, exit at the step after leave().
    void touch(const std::string& a, const std::string& b) {
        std::string error;
        ASSERT_TRUE(engine().system<rc::PhysicsWorld>().forceOverlap(at(a), at(b), &error))
            << error;
    }
    void leave(const std::string& a, const std::string& b) {
        std::string error;
        ASSERT_TRUE(engine().system<rc::PhysicsWorld>().endOverlap(at(a), at(b), &error)) << error;
    }
    /// One whole contact: enter, then the pair ends, so the same two may touch again.
    void contact(const std::string& a, const std::string& b) {
        touch(a, b);
        step();
        leave(a, b);
        step();
    }

    // ---- Objects and buttons ----

    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    bool imageOn(const std::string& path) { return get<rc::Image>(path).enabled(); }
    /// Sets the local rotation about z (degrees) of the object at `path`: a bed, a bucket.
    void tilt(const std::string& path, float degrees) {
        at(path).transform().setLocalEulerAngles({0, 0, degrees});
    }

    /// Calls a method by name on the component of that type name, as a button would.
    void call(const std::string& path, const std::string& type, const std::string& method) {
        for (const auto& c : at(path).components()) {
            if (c->typeInfo().name != type) continue;
            const rc::MethodInfo* m = c->typeInfo().method(method);
            ASSERT_NE(m, nullptr) << type << " has no method " << method;
            m->call(*c, {});
            return;
        }
        FAIL() << path << " has no " << type;
    }

private:
    app::Session session_;
};

class GameFixture : public ::testing::Test, public GameWorld {};
