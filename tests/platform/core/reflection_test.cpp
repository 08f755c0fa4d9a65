// Reflection tables: fields of every kind read and written by name, wrong types refused
// with a message, methods called by name with arguments, inherited tables, and which
// classes join the update lists.

#include "platform/core/reflection.h"
#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

class Gadget : public Behaviour<Gadget> {
public:
    static constexpr const char* kTypeName = "Gadget";
    static void describe(TypeBuilder<Gadget>& t) {
        t.field("enabledOnStart", &Gadget::flag)
            .field("count", &Gadget::count)
            .field("speed", &Gadget::speed)
            .field("label", &Gadget::label)
            .field("offset", &Gadget::offset)
            .field("tint", &Gadget::tint)
            .field("target", &Gadget::target)
            .field("recorder", &Gadget::recorder)
            .optional()
            .field("anyComponent", &Gadget::anyComponent)
            .optional()
            .field("speeds", &Gadget::speeds)
            .field("switches", &Gadget::switches)
            .field("targets", &Gadget::targets)
            .optional()
            .field("onClick", &Gadget::onClick)
            .method("Reset", &Gadget::Reset)
            .method("LevelSelected", &Gadget::LevelSelected)
            .method("SetSpeed", &Gadget::SetSpeed)
            .method("showins", &Gadget::showins)
            .method("Toggle", &Gadget::Toggle);
    }
    void Reset() { count = 0; }
    void LevelSelected(int level) { count = level; }
    void SetSpeed(float s) { speed = s; }
    void showins(std::string text, float seconds) {
        label = text;
        speed = seconds;
    }
    void Toggle(bool on) { flag = on; }

    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec3 offset{0, 0, 0};
    Color tint;
    Ref<Object> target;
    Ref<Recorder> recorder;
    Ref<Component> anyComponent;
    std::vector<float> speeds;
    std::vector<bool> switches;
    std::vector<Ref<Object>> targets;
    Binding onClick;
};

/// Inherits Gadget's table, adds a field and overrides nothing per frame.
class TurboGadget : public Behaviour<TurboGadget, Gadget> {
public:
    static constexpr const char* kTypeName = "TurboGadget";
    static void describe(TypeBuilder<TurboGadget>& t) {
        t.field("boost", &TurboGadget::boost).method("Boost", &TurboGadget::Boost);
    }
    void Boost() { boost *= 2; }
    float boost = 1;
};

/// Inherits Recorder's update without overriding it.
class QuietRecorder : public Behaviour<QuietRecorder, Recorder> {
public:
    static constexpr const char* kTypeName = "QuietRecorder";
    static void describe(TypeBuilder<QuietRecorder>&) {}
};

class Reflection : public CoreTest {
protected:
    Reflection() : obj(engine.createObject("G")), g(obj.addComponent<Gadget>()) {}

    bool set(const char* field, const Value& v, std::string& error) {
        const FieldInfo* f = g.typeInfo().field(field);
        EXPECT_NE(f, nullptr) << field;
        return f && f->set(g, v, error);
    }
    std::string read(const char* field) { return g.typeInfo().field(field)->get(g).toString(); }

    Object& obj;
    Gadget& g;
};

TEST_F(Reflection, EveryFieldKindIsWrittenAndReadByName) {
    Recorder& rec = recorded("R");
    struct Case {
        const char* field;
        Value value;
        std::string readBack;
    };
    const Case cases[] = {
        {"enabledOnStart", true, "true"},
        {"enabledOnStart", 0, "false"},  // ints stand for bools in scene files
        {"count", 42, "42"},
        {"speed", 2.5f, "2.5"},
        {"speed", 3, "3"},  // an int widens to float
        {"label", "Mission 5", "\"Mission 5\""},
        {"offset", Vec3(1, 2, 3), "(1, 2, 3)"},
        {"tint", Color{1, 0, 0, 0.5f}, "rgba(1, 0, 0, 0.5)"},
        {"target", rec.object().ref(), "/R"},
        {"target", rec.ref(), "/R"},  // a component stands for its object
        {"target", Value(), "null"},
        {"recorder", rec.ref(), "/R Recorder"},
        {"anyComponent", g.ref(), "/G Gadget"},
        {"speeds", ValueList{1.5f, 2}, "[1.5, 2]"},
        {"switches", ValueList{true, false, 1}, "[true, false, true]"},
        {"targets", ValueList{rec.object().ref(), Value()}, "[/R, null]"},
        {"onClick", Binding{g.ref(), "LevelSelected", {3}}, "Gadget.LevelSelected(3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::string error;
        EXPECT_TRUE(set(c.field, c.value, error)) << error;
        EXPECT_EQ(read(c.field), c.readBack);
    }
    EXPECT_EQ(g.target.get(), nullptr);
    EXPECT_EQ(g.recorder.get(), &rec);
    EXPECT_EQ(g.switches, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(g.onClick.invoke());
    EXPECT_EQ(g.count, 3);
}

TEST_F(Reflection, WrongTypesAreRefusedWithAMessageAndLeaveTheField) {
    Recorder& rec = recorded("R");
    g.count = 5;
    g.label = "kept";
    struct Case {
        const char* field;
        Value value;
        const char* mentions;  // the message names the field's type or the problem
    };
    const Case cases[] = {
        {"count", 2.5f, "int"},
        {"count", "five", "int"},
        {"enabledOnStart", "yes", "bool"},
        {"speed", "fast", "float"},
        {"label", 3, "string"},
        {"offset", 1.0f, "vector3"},
        {"tint", Vec3(1, 1, 1), "color"},
        {"target", 3, "object"},
        {"recorder", g.ref(), "Recorder"},
        {"recorder", obj.ref(), "component"},
        {"speeds", 1.0f, "list"},
        {"speeds", ValueList{1.0f, "x"}, "entry 1"},
        {"onClick", "LevelSelected", "binding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " = " << c.value.toString());
        const std::string before = read(c.field);
        std::string error;
        EXPECT_FALSE(set(c.field, c.value, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "message: " << error;
        EXPECT_EQ(read(c.field), before);
    }
    EXPECT_EQ(g.count, 5);
    EXPECT_EQ(g.label, "kept");
    (void)rec;
}

TEST_F(Reflection, MethodsAreCalledByNameWithTheirArguments) {
    struct Case {
        const char* method;
        ValueList args;
        std::string signature;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"LevelSelected", {7}, "LevelSelected(int)", [&] { EXPECT_EQ(g.count, 7); }},
        {"Reset", {}, "Reset()", [&] { EXPECT_EQ(g.count, 0); }},
        {"SetSpeed", {1.25f}, "SetSpeed(float)", [&] { EXPECT_FLOAT_EQ(g.speed, 1.25f); }},
        {"SetSpeed", {4}, "SetSpeed(float)", [&] { EXPECT_FLOAT_EQ(g.speed, 4); }},
        {"Toggle", {true}, "Toggle(bool)", [&] { EXPECT_TRUE(g.flag); }},
        {"showins",
         {"Park the truck", 3.0f},
         "showins(string, float)",
         [&] {
             EXPECT_EQ(g.label, "Park the truck");
             EXPECT_FLOAT_EQ(g.speed, 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const MethodInfo* m = g.typeInfo().method(c.method);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->signature(), c.signature);
        m->call(g, c.args);
        c.check();
    }
    EXPECT_EQ(g.typeInfo().method("NoSuchMethod"), nullptr);
}

TEST_F(Reflection, DerivedTableInheritsTheBaseFieldsAndMethods) {
    TurboGadget& t = recorded("T").object().addComponent<TurboGadget>();
    const TypeInfo& info = t.typeInfo();
    EXPECT_EQ(info.name, "TurboGadget");
    EXPECT_EQ(info.base, &Gadget::type());
    EXPECT_TRUE(info.isA(Gadget::type()));
    EXPECT_FALSE(Gadget::type().isA(info));
    ASSERT_NE(info.field("count"), nullptr);
    ASSERT_NE(info.field("boost"), nullptr);
    EXPECT_EQ(Gadget::type().field("boost"), nullptr) << "the base table is not touched";

    std::string error;
    EXPECT_TRUE(info.field("count")->set(t, 9, error));
    EXPECT_EQ(t.count, 9) << "a base field set through the derived table";
    info.method("LevelSelected")->call(t, {4});
    info.method("Boost")->call(t, {});
    EXPECT_EQ(t.count, 4);
    EXPECT_FLOAT_EQ(t.boost, 2);

    // A Ref<Gadget> field accepts the derived class; lookups by the base table find it.
    Recorder& holder = recorded("H");
    EXPECT_TRUE(g.typeInfo().field("anyComponent")->set(g, holder.ref(), error));
    EXPECT_EQ(t.object().getComponent(Gadget::type()), &t);
    EXPECT_EQ(t.object().getComponent<Gadget>(), &t);
}

TEST_F(Reflection, OnlyClassesThatOverrideUpdateJoinTheUpdateList) {
    const size_t before = engine.updateListSize();
    struct Case {
        const char* what;
        std::function<Component&(Object&)> add;
        bool joins;
    };
    const Case cases[] = {
        {"overrides nothing per frame",
         [](Object& o) -> Component& { return o.addComponent<Passive>(); }, false},
        {"overrides update", [](Object& o) -> Component& { return o.addComponent<Recorder>(); },
         true},
        {"inherits an update",
         [](Object& o) -> Component& { return o.addComponent<QuietRecorder>(); }, true},
        {"inherits a table but no update",
         [](Object& o) -> Component& { return o.addComponent<TurboGadget>(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.add(engine.createObject(c.what)).typeInfo().hasUpdate, c.joins);
    }
    step();
    EXPECT_EQ(engine.updateListSize(), before + 2) << "started, the two updaters are listed";
    EXPECT_FALSE(Gadget::type().hasLateUpdate);
    EXPECT_TRUE(Recorder::type().hasLateUpdate);
}

TEST_F(Reflection, RegistryFindsTypesByNameAndCreatesThem) {
    Registry registry;
    registry.add<TurboGadget>();
    registry.add<Gadget>();
    registry.add<Recorder>();
    const TypeInfo* t = registry.find("Gadget");
    ASSERT_EQ(t, &Gadget::type());
    EXPECT_EQ(registry.find("Gizmo"), nullptr);
    std::vector<std::string> names;
    for (const TypeInfo* i : registry.all()) names.push_back(i->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Gadget", "Recorder", "TurboGadget"}));

    Component& made = engine.createObject("Made").addComponent(*registry.find("Recorder"));
    EXPECT_NE(dynamic_cast<Recorder*>(&made), nullptr);
    EXPECT_EQ(journal.take(), "Made.awake Made.onEnable");
    EXPECT_EQ(FieldTraits<std::vector<Ref<Recorder>>>::type().describe(), "list of Recorder");
}

TEST_F(Reflection, ARegistryVersionNamesOneSetOfTypesInOneRegistry) {
    Registry a;
    a.add<Gadget>();
    const uint64_t first = a.version();
    Registry copy = a;
    EXPECT_EQ(copy.find("Gadget"), &Gadget::type());
    EXPECT_NE(copy.version(), first) << "a copy may be changed on its own";
    a.add<Recorder>();
    EXPECT_NE(a.version(), first) << "adding a type is a new set";
    a.add<Recorder>();
    const uint64_t twice = a.version();
    copy.add<Recorder>();
    EXPECT_NE(copy.version(), twice) << "the same additions in another registry";
    Registry moved = std::move(a);
    EXPECT_NE(moved.version(), twice);
    EXPECT_NE(a.version(), twice) << "what is left behind is not the moved set";
    EXPECT_EQ(a.find("Gadget"), nullptr);
    EXPECT_NE(Registry().version(), Registry().version());
}

}  // namespace
}  // namespace rc::coretest
