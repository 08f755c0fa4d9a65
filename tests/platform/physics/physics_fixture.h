#pragma once
// The physics tests' fixture: an engine with a PhysicsWorld, objects carrying a box collider
// and a listener that writes every contact report into one log, and helpers to force pairs
// and step 60 fps frames (0.02 s fixed steps).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rc::phystest {

/// Writes "<hearer>:<Report>:<other object>" for each report it hears, and runs
/// `actions[Report]` inside the hook when one is set.
class ContactLog : public Behaviour<ContactLog> {
public:
    static constexpr const char* kTypeName = "ContactLog";
    static void describe(TypeBuilder<ContactLog>&) {}

    std::vector<std::string>* log = nullptr;
    std::string label;  // the object's name unless set
    std::map<std::string, std::function<void(Collider& other)>> actions;

    void onTriggerEnter(Collider& o) override { note("TriggerEnter", o); }
    void onTriggerStay(Collider& o) override { note("TriggerStay", o); }
    void onTriggerExit(Collider& o) override { note("TriggerExit", o); }
    void onCollisionEnter(Collider& o) override { note("CollisionEnter", o); }
    void onCollisionStay(Collider& o) override { note("CollisionStay", o); }
    void onCollisionExit(Collider& o) override { note("CollisionExit", o); }

private:
    void note(const std::string& what, Collider& other) {
        if (log) log->push_back((label.empty() ? name() : label) + ":" + what + ":" + other.name());
        if (auto it = actions.find(what); it != actions.end()) {
            auto action = it->second;  // the action may replace itself
            action(other);
        }
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        resetProcessState();
        world = &engine.addSystem<PhysicsWorld>();
    }

    /// An object with a box collider and a listener.
    Object& part(std::string name, Object* parent = nullptr, bool trigger = false) {
        Object& o = engine.createObject(std::move(name), parent);
        o.addComponent<BoxCollider>().setTrigger(trigger);
        listen(o);
        return o;
    }
    /// The same with a rigid body on the object.
    Object& body(std::string name, Object* parent = nullptr) {
        Object& o = part(std::move(name), parent);
        o.addComponent<Rigidbody>();
        return o;
    }
    ContactLog& listen(Object& o) {
        auto& l = o.addComponent<ContactLog>();
        l.log = &log;
        return l;
    }
    static Collider& col(Object& o) { return *o.getComponent<Collider>(); }
    static ContactLog& logOf(Object& o) { return *o.getComponent<ContactLog>(); }

    void force(Object& a, Object& b) { world->forceOverlap(col(a), col(b)); }
    void unforce(Object& a, Object& b) { world->endOverlap(col(a), col(b)); }

    /// Frames of 1/60 s; the second frame takes the first fixed step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    /// A frame that takes no fixed step (no time passes).
    void idle() { engine.frame(0); }
    /// `n` frames of one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedDelta);
    }
    /// The log so far, space separated, and a fresh start.
    std::string take() {
        std::string out;
        for (const auto& l : log) out += (out.empty() ? "" : " ") + l;
        log.clear();
        return out;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
    std::vector<std::string> log;
};

}  // namespace rc::phystest
