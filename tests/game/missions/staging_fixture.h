#pragma once
// A small world for the staging, parking and tutorial scripts: the game fixture plus the
// level controller and hint panel they report to, the level index, and contacts by path.

#include <string>

#include "game/level/runtimeinstruction.h"
#include "game/level/ui_script.h"
#include "game/state/general.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/game_fixture.h"

class StagingFixture : public GameFixture {
protected:
    void playLevel(int level) { game::General::CurrentLevel = level; }

    /// A level controller that only takes verdicts: on an inactive object none of its own
    /// start-up runs. Calling it again puts a fresh controller in charge, so a test can see
    /// whether a script reports success a second time.
    game::UIScript& addController() {
        rc::Object& holder = engine().createObject("Controller");
        holder.setActive(false);
        auto& ui = holder.addComponent<game::UIScript>();
        game::UIScript::instance = ui.refAs<game::UIScript>();
        return ui;
    }
    bool succeeded() {
        game::UIScript* ui = game::UIScript::instance->get();
        return ui && ui->successFlag;
    }

    /// The hint panel at /Hints; hint() is its line while it shows, "" otherwise.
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
    std::string hint() {
        rc::Object& line = at("/Hints/Line");
        return line.activeSelf() ? line.getComponent<rc::Text>()->text() : std::string();
    }

    /// A contact between the first colliders of two objects: enter at the next physics
    /// step; leave() ends it at the step after.
    void touch(const std::string& a, const std::string& b) {
        std::string error;
        ASSERT_TRUE(engine().system<rc::PhysicsWorld>().forceOverlap(at(a), at(b), &error))
            << error;
    }
    void leave(const std::string& a, const std::string& b) {
        ASSERT_TRUE(engine().system<rc::PhysicsWorld>().endOverlap(at(a), at(b)));
    }
    /// Runs at least one physics step.
    void step() { advance(0.03); }
    /// One whole contact: enter, then the pair ends, so the same two may touch again.
    void contact(const std::string& a, const std::string& b) {
        touch(a, b);
        step();
        leave(a, b);
        step();
    }

    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    bool imageOn(const std::string& path) { return get<rc::Image>(path).enabled(); }
    void pause(bool paused) { engine().time().setTimeScale(paused ? 0.0f : 1.0f); }
};
