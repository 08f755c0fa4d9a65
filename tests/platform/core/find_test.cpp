// Finding objects by name, tag and path, and messages by method name down a subtree.

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

// One way of changing the scene and whether an engine version moves with it.
struct VersionCase {
    const char* what;
    std::function<void(Object&)> change;  // given a prepared object with one Passive
    bool moves;
};

class Find : public CoreTest {
protected:
    // Runs each case on a fresh prepared object and checks the version moves as it says.
    void expectVersionMoves(const std::vector<VersionCase>& cases,
                            uint64_t (Engine::*version)() const) {
        for (const VersionCase& c : cases) {
            SCOPED_TRACE(c.what);
            Object& o = engine.createObject("Prepared");
            o.addComponent<Passive>();
            engine.frame(0);
            const uint64_t before = (engine.*version)();
            c.change(o);
            EXPECT_EQ((engine.*version)() != before, c.moves);
        }
    }
};

// Component classes of every shape getComponent meets: a class with its table, one that
// extends it with a table of its own, a subclass without one, and an interface mixed in.
struct Steerable {
    virtual ~Steerable() = default;
    virtual int wheels() const = 0;
};
class Machine : public Behaviour<Machine> {
public:
    static constexpr const char* kTypeName = "Machine";
    static void describe(TypeBuilder<Machine>&) {}
};
class Loader : public Behaviour<Loader, Machine>, public Steerable {
public:
    static constexpr const char* kTypeName = "Loader";
    static void describe(TypeBuilder<Loader>&) {}
    int wheels() const override { return 4; }
};
class Prototype : public Machine {};  // no table of its own: it reads as a Machine

TEST_F(Find, GetComponentAnswersAsDynamicCastForEveryKindOfClass) {
    Object& o = engine.createObject("Yard");
    Component* machine = &o.addComponent<Machine>();
    Component* loader = &o.addComponent<Loader>();
    Component* prototype = &o.addComponent<Prototype>();
    auto expectFound = [&](auto* want, std::vector<Component*> all, const char* what) {
        using T = std::remove_pointer_t<decltype(want)>;
        SCOPED_TRACE(what);
        std::vector<T*> expected;
        for (Component* c : all)
            if (auto* t = dynamic_cast<T*>(c)) expected.push_back(t);
        EXPECT_EQ(o.getComponents<T>(), expected);
        EXPECT_EQ(o.getComponent<T>(), expected.empty() ? nullptr : expected.front());
    };
    const std::vector<Component*> all = {machine, loader, prototype};
    expectFound(static_cast<Machine*>(nullptr), all, "a class with a table and its kin");
    expectFound(static_cast<Loader*>(nullptr), all, "a class extending it with a table");
    expectFound(static_cast<Prototype*>(nullptr), all, "a subclass without a table");
    expectFound(static_cast<Steerable*>(nullptr), all, "an interface");
    EXPECT_EQ(o.getComponents<Machine>().size(), 3u);
    EXPECT_EQ(o.getComponent<Prototype>(), prototype);
    engine.destroy(*loader);
    EXPECT_EQ(o.getComponent<Steerable>(), nullptr) << "a destroyed component is not found";
    EXPECT_EQ(o.getComponent<Loader>(), nullptr);
}

TEST_F(Find, ByNameAndTagSeeActiveObjectsOnly) {
    // Five objects named and tagged alike; only the active, live one is found.
    Object& hidden = engine.createObject("Hidden");
    hidden.setActive(false);
    struct Case {
        const char* what;
        std::function<void(Object&)> make;
        bool byName, byTag;
    };
    const Case cases[] = {
        {"active", [](Object&) {}, true, true},
        {"inactive itself", [](Object& o) { o.setActive(false); }, false, false},
        {"under an inactive parent", [&](Object& o) { o.setParent(&hidden); }, false, false},
        {"destroyed", [&](Object& o) { engine.destroy(o); }, false, false},
        {"renamed away", [](Object& o) { o.setName("Else"); }, false, true},
        {"retagged away", [](Object& o) { o.setTag("Else"); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Object& o = engine.createObject("Rock");
        o.setTag("snowyRock");
        c.make(o);
        const bool byName = engine.find("Rock") == &o;
        const bool byTag = engine.findWithTag("snowyRock") == &o;
        const std::vector<Object*> all = engine.findAllWithTag("snowyRock");
        const bool inAll = std::find(all.begin(), all.end(), &o) != all.end();
        EXPECT_EQ(byName, c.byName);
        EXPECT_EQ(byTag, c.byTag);
        EXPECT_EQ(inAll, c.byTag);
        // Out of the way for the next case.
        if (!o.isDestroyed()) engine.destroy(o);
        step();
    }
}

TEST_F(Find, FindAllWithTagFollowsTagChangesAndActivation) {
    std::vector<Object*> rocks;
    for (int i = 0; i < 6; ++i) {
        Object& o = engine.createObject("R" + std::to_string(i));
        o.setTag(i % 2 ? "snowyRock" : "Untagged");
        rocks.push_back(&o);
    }
    EXPECT_EQ(engine.findAllWithTag("snowyRock"),
              (std::vector<Object*>{rocks[1], rocks[3], rocks[5]}));
    rocks[0]->setTag("snowyRock");
    rocks[3]->setActive(false);
    rocks[5]->setTag("Player");
    std::vector<Object*> out{rocks[2]};  // the reusing overload clears what it is given
    engine.findAllWithTag("snowyRock", out);
    EXPECT_EQ(out, (std::vector<Object*>{rocks[1], rocks[0]}));
    EXPECT_TRUE(engine.findAllWithTag("NoSuchTag").empty());
    EXPECT_TRUE(rocks[5]->compareTag("Player"));
}

TEST_F(Find, ByPathSeesInactiveObjects) {
    Object& root = engine.createObject("GamePlay");
    Object& levels = engine.createObject("Levels", &root);
    Object& level = engine.createObject("Level 3", &levels);
    levels.setActive(false);
    Object& twin = engine.createObject("GamePlay");  // a root of the same name, no children
    struct Case {
        const char* path;
        Object* expected;
    };
    const Case cases[] = {
        {"/GamePlay", &root},
        {"GamePlay", &root},
        {"/GamePlay/Levels/Level 3", &level},
        {"GamePlay/Levels/", &levels},
        {"/GamePlay/Levels/Level 4", nullptr},
        {"/Levels", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(engine.findPath(c.path), c.expected) << c.path;
    EXPECT_EQ(root.findPath("Levels/Level 3"), &level);
    EXPECT_EQ(level.path(), "/GamePlay/Levels/Level 3");
    EXPECT_NE(&twin, &root);

    // The twin's subtree is searched too when the first root lacks the path.
    Object& only = engine.createObject("OnlyInTwin", &twin);
    EXPECT_EQ(engine.findPath("/GamePlay/OnlyInTwin"), &only);
}

// Tools keep what they looked up until objects or components come or go; anything else
// (names, tags, activation, poses, frames) is read fresh and must not count.
TEST_F(Find, StructureVersionMovesWhenObjectsOrComponentsComeOrGo) {
    const std::vector<VersionCase> cases = {
        {"an object made", [&](Object&) { engine.createObject("New"); }, true},
        {"a dormant object made", [&](Object&) { engine.createDormant("Asleep"); }, true},
        {"a component added", [](Object& o) { o.addComponent<Passive>(); }, true},
        {"a copy made", [&](Object& o) { engine.instantiate(o); }, true},
        {"a component destroyed", [&](Object& o) { engine.destroy(*o.getComponent<Passive>()); },
         true},
        {"an object destroyed", [&](Object& o) { engine.destroy(o); }, true},
        {"moved under another parent",
         [&](Object& o) { o.setParent(engine.roots().front().get()); }, true},
        {"the scene cleared", [&](Object&) { engine.clearScene(); }, true},
        {"renamed and retagged", [](Object& o) { o.setName("Renamed"), o.setTag("Player"); },
         false},
        {"hidden and shown", [](Object& o) { o.setActive(false), o.setActive(true); }, false},
        {"component disabled", [](Object& o) { o.getComponent<Passive>()->setEnabled(false); },
         false},
        {"moved",
         [](Object& o) {
             o.transform().setPosition({1, 2, 3});
         },
         false},
        {"a frame ran", [&](Object&) { engine.frame(0.02); }, false},
    };
    expectVersionMoves(cases, &Engine::structureVersion);
}

// The live version moves whenever a component starts or stops taking part (and with the
// structure), so that what takes part may be kept until it moves; nothing else moves it.
TEST_F(Find, LiveVersionMovesWhenComponentsGoLiveOrDead) {
    const std::vector<VersionCase> cases = {
        {"component disabled", [](Object& o) { o.getComponent<Passive>()->setEnabled(false); },
         true},
        {"component disabled and enabled again",
         [](Object& o) {
             o.getComponent<Passive>()->setEnabled(false);
             o.getComponent<Passive>()->setEnabled(true);
         },
         true},
        {"object hidden", [](Object& o) { o.setActive(false); }, true},
        {"parent hidden",
         [&](Object& o) {
             Object& parent = engine.createObject("Parent");
             o.setParent(&parent);
             engine.frame(0);
             const uint64_t before = engine.liveVersion();
             parent.setActive(false);
             EXPECT_NE(engine.liveVersion(), before);
         },
         true},
        {"component destroyed", [&](Object& o) { engine.destroy(*o.getComponent<Passive>()); },
         true},
        {"the scene cleared", [&](Object&) { engine.clearScene(); }, true},
        {"a component added", [](Object& o) { o.addComponent<Passive>(); }, true},
        {"disabling a disabled component",
         [](Object& o) {
             o.getComponent<Passive>()->setEnabled(false);
             o.getComponent<Passive>()->setEnabled(false);
         },
         true},
        {"renamed and retagged", [](Object& o) { o.setName("Renamed"), o.setTag("Player"); },
         false},
        {"moved",
         [](Object& o) {
             o.transform().setPosition({1, 2, 3});
         },
         false},
        {"a frame ran", [&](Object&) { engine.frame(0.02); }, false},
    };
    expectVersionMoves(cases, &Engine::liveVersion);
}

// The name version moves whenever an object is given another name, so that what a name or
// a path found may be kept while it and the structure stand; nothing else moves it.
TEST_F(Find, NameVersionMovesOnlyWhenAnObjectIsRenamed) {
    const std::vector<VersionCase> cases = {
        {"renamed", [](Object& o) { o.setName("Renamed"); }, true},
        {"renamed and named back",
         [](Object& o) {
             o.setName("Renamed");
             o.setName("Prepared");
         },
         true},
        {"given the name it has", [](Object& o) { o.setName("Prepared"); }, false},
        {"retagged", [](Object& o) { o.setTag("Player"); }, false},
        {"an object made", [&](Object&) { engine.createObject("New"); }, false},
        {"moved under another parent",
         [&](Object& o) { o.setParent(&engine.createObject("Parent")); }, false},
        {"hidden", [](Object& o) { o.setActive(false); }, false},
        {"a frame ran", [&](Object&) { engine.frame(0.02); }, false},
    };
    expectVersionMoves(cases, &Engine::nameVersion);
}

// A scene change empties the name and tag index as a whole rather than object by object:
// the hooks that run while the scene goes find nothing of it, and the next scene's objects
// of the same names and tags are found alone.
TEST_F(Find, ClearedSceneIsNotFoundDuringOrAfterTheClear) {
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        Recorder& r = recorded("Rock");
        r.object().setTag("snowyRock");
        r.actions["onDisable"] = [&] {
            seen.push_back(std::string(engine.find("Rock") ? "name " : "") +
                           (engine.findWithTag("snowyRock") ? "tag " : "") +
                           std::to_string(engine.findAllWithTag("snowyRock").size()));
        };
        recorded("Kerb", &r.object());
    }
    step();
    engine.clearScene();
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(engine.find("Rock"), nullptr);
    EXPECT_EQ(engine.find("Kerb"), nullptr);
    EXPECT_TRUE(engine.findAllWithTag("snowyRock").empty());

    Object& next = engine.createObject("Rock");
    next.setTag("snowyRock");
    EXPECT_EQ(engine.find("Rock"), &next);
    EXPECT_EQ(engine.findAllWithTag("snowyRock"), (std::vector<Object*>{&next}));
    next.setName("Pebble");
    next.setTag("Untagged");
    EXPECT_EQ(engine.find("Rock"), nullptr) << "renamed: out of its old name's list";
    EXPECT_TRUE(engine.findAllWithTag("snowyRock").empty());
    EXPECT_EQ(engine.find("Pebble"), &next);
}

TEST_F(Find, MessageReachesTheSubtreeButNotInactiveObjects) {
    Recorder& p = recorded("P");
    Recorder& c = recorded("C", &p.object());
    recorded("G", &c.object());
    Recorder& off = recorded("Off", &p.object());
    recorded("UnderOff", &off.object());
    off.object().setActive(false);
    Recorder& disabled = recorded("Disabled", &p.object());
    disabled.setEnabled(false);
    p.object().addComponent<Passive>();  // has no such method: skipped quietly
    recorded("Elsewhere");
    journal.take();
    p.object().broadcastMessage("Explode");
    EXPECT_EQ(journal.take(), "P.Explode C.Explode G.Explode Disabled.Explode")
        << "disabled components hear messages too, as in engines of this kind";
    off.object().broadcastMessage("Explode");
    EXPECT_EQ(journal.take(), "") << "an inactive object hears nothing";
}

TEST_F(Find, MessageHandlerMayRemoveWhatItIsSentTo) {
    Recorder& p = recorded("P");
    Recorder& c = recorded("C", &p.object());
    p.actions["Explode"] = [&] {
        engine.destroy(c.object());
        recorded("Late", &p.object());
    };
    journal.take();
    p.object().broadcastMessage("Explode");
    EXPECT_EQ(journal.only({"Explode"}), "P.Explode");
}

}  // namespace
}  // namespace rc::coretest
