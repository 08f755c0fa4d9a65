#pragma once
// Small components for the scene tests: one field of every kind the loader handles, a
// target with methods for bindings, and one that records what it sees in awake.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace rc::scenetest {

class Marker : public Behaviour<Marker> {
public:
    static constexpr const char* kTypeName = "Marker";
    static void describe(TypeBuilder<Marker>& t) {
        t.field("id", &Marker::id)
            .method("Hit", &Marker::Hit)
            .method("Say", &Marker::Say)
            .method("Ping", &Marker::Ping);
    }
    void Hit(int n) { hits += n; }
    void Say(std::string text, float seconds) {
        said = text;
        saidFor = seconds;
    }
    void Ping() { ++pings; }

    int id = 0;
    int hits = 0;
    int pings = 0;
    std::string said;
    float saidFor = 0;
};

/// A Marker by inheritance: a Ref<Marker> field accepts it.
class SubMarker : public Behaviour<SubMarker, Marker> {
public:
    static constexpr const char* kTypeName = "SubMarker";
    static void describe(TypeBuilder<SubMarker>& t) { t.field("extra", &SubMarker::extra); }
    int extra = 0;
};

class Other : public Behaviour<Other> {
public:
    static constexpr const char* kTypeName = "Other";
    static void describe(TypeBuilder<Other>&) {}
};

/// Every field kind, all references optional so a scene may set any subset. (No list of
/// bool and no untyped Ref<Component>: the core's field traits do not compile for those.)
class Probe : public Behaviour<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
    static void describe(TypeBuilder<Probe>& t) {
        t.field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .optional()
            .field("marker", &Probe::marker)
            .optional()
            .field("onClick", &Probe::onClick)
            .optional()
            .field("counts", &Probe::counts)
            .field("speeds", &Probe::speeds)
            .field("labels", &Probe::labels)
            .field("points", &Probe::points)
            .field("colors", &Probe::colors)
            .field("levels", &Probe::levels)
            .optional()
            .field("markers", &Probe::markers)
            .optional()
            .field("clicks", &Probe::clicks)
            .optional();
    }

    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec3 offset{0, 0, 0};
    Color tint;
    Ref<Object> target;
    Ref<Marker> marker;
    Binding onClick;
    std::vector<int> counts;
    std::vector<float> speeds;
    std::vector<std::string> labels;
    std::vector<Vec3> points;
    std::vector<Color> colors;
    std::vector<Ref<Object>> levels;
    std::vector<Ref<Marker>> markers;
    std::vector<Binding> clicks;
};

/// References the scene must wire; awake() notes whether they were already set.
class Wired : public Behaviour<Wired> {
public:
    static constexpr const char* kTypeName = "Wired";
    static void describe(TypeBuilder<Wired>& t) {
        t.field("target", &Wired::target).field("marker", &Wired::marker);
    }
    void awake() override {
        targetSetInAwake = target.get() != nullptr;
        markerIdInAwake = marker ? marker->id : -1;
    }
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    void onDestroy() override { ++*destroyCounter(); }

    /// Counts onDestroy calls across instances (they are gone when a test looks).
    static int* destroyCounter() {
        static int n = 0;
        return &n;
    }

    Ref<Object> target;
    Ref<Marker> marker;
    bool targetSetInAwake = false;
    int markerIdInAwake = -2;
    int enables = 0;
    int disables = 0;
};

inline Registry testRegistry() {
    Registry r;
    r.add<Marker>();
    r.add<SubMarker>();
    r.add<Other>();
    r.add<Probe>();
    r.add<Wired>();
    return r;
}

}  // namespace rc::scenetest
