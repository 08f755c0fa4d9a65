#pragma once
// The core tests' fixture: an engine, a journal that components and systems write
// "Name.hook" lines into, a recording component that can run an action inside any hook,
// and helpers to step frames and read the journal back.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

namespace rc::coretest {

/// Where recorders write. An engine system, so components reach it the way real
/// components reach their module.
class Journal : public EngineSystem {
public:
    void add(std::string line) { lines.push_back(std::move(line)); }
    /// The lines so far joined by spaces, and a fresh start.
    std::string take() {
        std::string out = joined();
        lines.clear();
        return out;
    }
    std::string joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    /// Only the lines whose hook (the part after the dot) is one of `hooks`.
    std::string only(std::initializer_list<std::string_view> hooks) const {
        std::string out;
        for (const auto& l : lines) {
            const std::string_view hook = std::string_view(l).substr(l.find('.') + 1);
            for (auto h : hooks)
                if (hook == h) out += (out.empty() ? "" : " ") + l;
        }
        return out;
    }
    std::vector<std::string> lines;
};

/// Logs every lifecycle hook as "<label>.<hook>" (label: the object's name unless set)
/// and runs `actions[hook]` inside the hook when one is set.
class Recorder : public Behaviour<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    static void describe(TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label)
            .method("Ping", &Recorder::Ping)
            .method("Pong", &Recorder::Pong)
            .method("Explode", &Recorder::Explode);
    }

    void awake() override { hook("awake"); }
    void onEnable() override { hook("onEnable"); }
    void start() override { hook("start"); }
    void fixedUpdate() override { hook("fixedUpdate"); }
    void update() override { hook("update"); }
    void lateUpdate() override { hook("lateUpdate"); }
    void onDisable() override { hook("onDisable"); }
    void onDestroy() override { hook("onDestroy"); }

    void Ping() { hook("Ping"); }
    void Pong() { hook("Pong"); }
    void Explode() { hook("Explode"); }

    void hook(const std::string& what) {
        if (auto* j = engine().findSystem<Journal>()) j->add(tag() + "." + what);
        if (auto it = actions.find(what); it != actions.end()) {
            auto action = it->second;  // the action may replace itself
            action();
        }
    }
    std::string tag() const { return label.empty() ? name() : label; }

    std::string label;
    std::map<std::string, std::function<void()>> actions;
};

/// Overrides no per-frame hook: it must not join any update list.
class Passive : public Behaviour<Passive> {
public:
    static constexpr const char* kTypeName = "Passive";
    static void describe(TypeBuilder<Passive>&) {}
    void awake() override { ++awakes; }
    int awakes = 0;
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() : journal(engine.addSystem<Journal>()) { resetProcessState(); }

    /// An active object with a recorder (its lifecycle runs at once).
    Recorder& recorded(const std::string& name, Object* parent = nullptr) {
        return engine.createObject(name, parent).addComponent<Recorder>();
    }
    /// Runs frames of `dt` real seconds.
    void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }

    Engine engine;
    Journal& journal;
};

}  // namespace rc::coretest
