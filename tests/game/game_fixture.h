#pragma once
// A small world for testing game scripts: a headless session with every platform system
// and an in-memory save, scene snippets loaded from YAML text, and frame stepping.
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

#include <string>

#include "app/registry.h"
#include "app/session.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/scene_parser.h"
#include "platform/store/settings_store.h"

class GameFixture : public ::testing::Test {
protected:
    GameFixture() : session_(":memory:") {}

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

    void frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) session_.frame(1.0 / fps);
    }
    void advance(double seconds, int fps = 60) { session_.advance(seconds, fps); }

private:
    app::Session session_;
};
