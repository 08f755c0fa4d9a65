#pragma once
// A small world for the vehicle tools: the game fixture plus a level controller and a hint
// panel the tools report to, the level index, and contacts between objects by path.

#include <string>

#include "game/level/runtimeinstruction.h"
#include "game/level/ui_script.h"
#include "game/state/general.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/text.h"
#include "tests/game/game_fixture.h"

class VehicleFixture : public GameFixture {
protected:
    VehicleFixture() { controller(); }

    void playLevel(int level) { game::General::CurrentLevel = level; }

    /// Puts a fresh level controller in charge. It only takes verdicts: it sits on an
    /// inactive object, so none of its own start-up runs. A tool that reports success a
    /// second time would reach the fresh one.
    void controller() {
        rc::Object& holder = engine().createObject("Controller");
        holder.setActive(false);
        auto& ui = holder.addComponent<game::UIScript>();
        game::UIScript::instance = ui.refAs<game::UIScript>();
    }
    bool succeeded() {
        game::UIScript* ui = game::UIScript::instance->get();
        return ui && ui->successFlag;
    }

    /// A hint panel at /Hints whose line hintText() reads.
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
    std::string hintText() { return get<rc::Text>("/Hints/Line").text(); }

    /// Contacts between the first colliders of two objects: enter at the next physics step,
    /// stay every step after, exit at the step after leave().
    void touch(const std::string& a, const std::string& b) {
        ASSERT_TRUE(engine().system<rc::PhysicsWorld>().forceOverlap(at(a), at(b)));
    }
    void leave(const std::string& a, const std::string& b) {
        ASSERT_TRUE(engine().system<rc::PhysicsWorld>().endOverlap(at(a), at(b)));
    }
    /// Exactly `n` physics steps: frames of 0.02 s, one step each.
    void steps(int n) { frames(n, 50); }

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

    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    /// Sets the local rotation about z (degrees) of the object at `path`.
    void tilt(const std::string& path, float degrees) {
        at(path).transform().setLocalEulerAngles({0, 0, degrees});
    }
};
