#pragma once
// A small world for the level mission scripts: the game fixture plus a level controller
// and a hint panel that the scripts report to, the level index, and contacts by path.

#include <string>

#include "game/level/runtimeinstruction.h"
#include "game/level/ui_script.h"
#include "game/state/general.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/text.h"
#include "tests/game/game_fixture.h"

class MissionFixture : public GameFixture {
protected:
    /// Sets the level index being played.
    void playLevel(int level) { game::General::CurrentLevel = level; }

    /// A level controller that only takes verdicts: it sits on an inactive object, so none
    /// of its own start-up runs, and it is made the controller of the running mission.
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

    /// A hint panel at /Hints whose line text hintText() reads.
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
    bool hintShown() { return at("/Hints/Line").activeSelf(); }

    /// Contacts between the first colliders of two objects: enter at the next physics step,
    /// stay every step after, exit at the step after leave().
    void touch(const std::string& a, const std::string& b) {
        ASSERT_TRUE(engine().system<rc::PhysicsWorld>().forceOverlap(at(a), at(b)));
    }
    void leave(const std::string& a, const std::string& b) {
        ASSERT_TRUE(engine().system<rc::PhysicsWorld>().endOverlap(at(a), at(b)));
    }
    /// Runs at least one physics step.
    void step() { advance(0.03); }

    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
};
