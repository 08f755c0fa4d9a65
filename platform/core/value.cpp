/*
 * Names the kinds a value can have, reads the held kind from a variant, and turns values into a
 * float or readable text. Text is built recursively: a list formats its elements through toString,
 * and a binding formats its arguments the same way through describe. A binding stores its method
 * by name and looks it up on the target's type at each call.
 */
#include "platform/core/value.h"

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rc {

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::None:
            return "none";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vector3:
            return "vector3";
        case FieldKind::Rgba:
            return "color";
        case FieldKind::ObjectRef:
            return "object";
        case FieldKind::ComponentRef:
            return "component";
        case FieldKind::Binding:
            return "binding";
        case FieldKind::List:
            return "list";
    }
    return "?";
}

FieldKind Value::kind() const {
    // These numbers are positions in the variant's list of alternatives, so reordering or
    // inserting an alternative there means changing the cases here too. Any other index, 0
    // included, reads as None.
    switch (data.index()) {
        case 1:
            return FieldKind::Bool;
        case 2:
            return FieldKind::Int;
        case 3:
            return FieldKind::Float;
        case 4:
            return FieldKind::String;
        case 5:
            return FieldKind::Vector3;
        case 6:
            return FieldKind::Rgba;
        case 7:
            return FieldKind::ObjectRef;
        case 8:
            return FieldKind::ComponentRef;
        case 9:
            return FieldKind::Binding;
        case 10:
            return FieldKind::List;
        default:
            return FieldKind::None;
    }
}

bool Value::toFloat(float& out) const {
    if (auto f = as<float>()) return out = *f, true;
    // Large ints lose precision here, since a float holds whole numbers exactly only up to
    // 16777216: 16777217 comes out as 16777216. When neither type matches, out keeps its old
    // value.
    if (auto i = as<int>()) return out = static_cast<float>(*i), true;
    return false;
}

std::string Value::toString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        // The quotes tell the string "null" from an empty reference, which prints as bare null.
        // Quotes inside the string are not escaped.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vec3 v) const { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
        std::string operator()(Color c) const {
            return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a);
        }
        std::string operator()(const Ref<Object>& o) const {
            auto p = o.get();
            return p ? p->path() : "null";
        }
        std::string operator()(const Ref<Component>& c) const {
            auto p = c.get();
            return p ? p->object().path() + " " + p->typeInfo().name : "null";
        }
        std::string operator()(const Binding& b) const { return b.describe(); }
        std::string operator()(const ValueList& l) const {
            std::string s = "[";
            for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i].toString();
            return s + "]";
        }
    };
    return std::visit(Visitor{}, data);
}

bool Binding::invoke() const {
    Component* c = target.get();
    if (!c || c->isDestroyed()) return false;
    const MethodInfo* m = c->typeInfo().method(method);
    // False means no call was made: the target is gone or destroyed, or its type has no such
    // method. True says only that the call was made, not what came of it.
    if (!m) return false;
    m->invoke(*c, args);
    return true;
}

std::string Binding::describe() const {
    Component* c = target.get();
    // A lost target still gives readable text, with "?" for the type: method Open with arguments 2
    // and true reads ?.Open(2, true).
    std::string s = (c ? c->typeInfo().name : std::string("?")) + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        const Value& a = args[i];
        s += (i ? ", " : "") + a.toString();
    }
    return s + ")";
}

}  // namespace rc
