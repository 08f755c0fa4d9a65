#pragma once
// A field or argument value as reflection, scene files and the scenario runner see it.

#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace rc {

class Object;
class Component;

/// What a reflected field holds. List fields name their element kind separately.
enum class FieldKind {
    None,
    Bool,
    Int,
    Float,
    String,
    Vector3,
    Rgba,
    ObjectRef,
    ComponentRef,
    Binding,
    List
};

const char* fieldKindName(FieldKind kind);

struct Value;
using ValueList = std::vector<Value>;

/// A call of a component's method by name with fixed arguments, wired by the scene: what
/// a button does when clicked, what a scene event calls. `LevelSelected(3)` is
/// {target: the MissionSelection component, method: "LevelSelected", args: [3]}.
struct Binding {
    Ref<Component> target;
    std::string method;
    ValueList args;

    /// Calls the method (even on an inactive target, as engines of this kind do); false if
    /// the target is gone or has no such method.
    bool invoke() const;
    /// "MissionSelection.LevelSelected(3)"; the target's type name, or "?" when gone.
    std::string describe() const;
};

struct Value {
    using Data = std::variant<std::monostate, bool, int, float, std::string, Vec3, Color,
                              Ref<Object>, Ref<Component>, Binding, ValueList>;
    Data data;

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(Vec3 v) : data(v) {}
    Value(Color v) : data(v) {}
    Value(Ref<Object> v) : data(std::move(v)) {}
    Value(Ref<Component> v) : data(std::move(v)) {}
    Value(Binding v) : data(std::move(v)) {}
    Value(ValueList v) : data(std::move(v)) {}

    FieldKind kind() const;
    template <class T>
    const T* as() const {
        return std::get_if<T>(&data);
    }
    bool isNull() const { return std::holds_alternative<std::monostate>(data); }
    /// A number as float (ints widen); false if the value is not a number.
    bool toFloat(float& out) const;

    /// Plain text form: 3, 0.5, true, "text", (1, 2, 3), a hierarchy path, [a, b].
    std::string toString() const;
};

}  // namespace rc
