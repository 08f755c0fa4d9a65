#pragma once
// Reflection: each component class describes itself once — its name, its fields and its
// public methods. The one table serves scene loading (fields), button bindings, delayed
// calls and messages (methods by name), the scenario runner (reading and writing fields)
// and `roadcrew --list-components`.
//
//   class Crusher : public rc::Behaviour<Crusher> {
//   public:
//       static constexpr const char* kTypeName = "Crusher";
//       static void describe(rc::TypeBuilder<Crusher>& t) {
//           t.field("speed", &Crusher::speed)
//            .field("effect", &Crusher::effect).optional()
//            .method("OnPressed_UP", &Crusher::OnPressed_UP);
//       }
//       ...
//   };
//
// Reference fields (Ref<Object>, Ref<SomeComponent> and lists of them) must be wired by the
// scene unless marked optional(). Registration is explicit: a Registry is filled by
// calling add<T>() for every class.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/value.h"

namespace rc {

class Component;
struct TypeInfo;

struct FieldType {
    FieldKind kind = FieldKind::None;
    FieldKind element = FieldKind::None;    ///< element kind of a List
    const TypeInfo* (*target)() = nullptr;  ///< component type of a component reference
    bool isReference() const {
        return kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef ||
               kind == FieldKind::Binding || element == FieldKind::ObjectRef ||
               element == FieldKind::ComponentRef || element == FieldKind::Binding;
    }
    std::string describe() const;  ///< e.g. "float", "list of Image", "object"
};

struct FieldInfo {
    std::string name;
    FieldType type;
    bool optional = false;  ///< a reference the scene may leave empty
    std::function<Value(const Component&)> get;
    /// Sets the field; on a wrong type returns false, leaves the field as it was and says
    /// why in error ("expected int, got string"; the caller adds where).
    std::function<bool(Component&, const Value&, std::string& error)> set;
};

struct MethodInfo {
    std::string name;
    std::vector<FieldKind> params;  ///< Int, Float, Bool or String each
    std::function<void(Component&, const ValueList&)> call;
    std::string signature() const;  ///< e.g. "showins(string, float)"
    /// Runs the method on `c` and counts the run on c's engine (Engine::methodCalls). Every
    /// call by name goes through here: buttons, delayed calls, messages, tools.
    void invoke(Component& c, const ValueList& args) const;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::shared_ptr<Component>()> create;
    std::function<std::shared_ptr<Component>(const Component&)> clone;
    bool hasUpdate = false;        ///< overrides update(): joins the update list
    bool hasLateUpdate = false;    ///< overrides lateUpdate()
    bool hasFixedUpdate = false;   ///< overrides fixedUpdate()
    bool hasContactHooks = false;  ///< overrides any onTrigger* or onCollision* hook

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
    /// True if this type is `other` or derives from it.
    bool isA(const TypeInfo& other) const;
};

/// Converts between a C++ field type and a Value. Specialised for every supported type.
template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static FieldType type() { return {FieldKind::Bool}; }
    static Value to(bool v) { return v; }
    static bool from(const Value& v, bool& out, std::string&) {
        if (auto p = v.as<bool>()) return out = *p, true;
        if (auto i = v.as<int>()) return out = *i != 0, true;
        return false;
    }
};
template <>
struct FieldTraits<int> {
    static FieldType type() { return {FieldKind::Int}; }
    static Value to(int v) { return v; }
    static bool from(const Value& v, int& out, std::string&) {
        if (auto p = v.as<int>()) return out = *p, true;
        return false;
    }
};
template <>
struct FieldTraits<float> {
    static FieldType type() { return {FieldKind::Float}; }
    static Value to(float v) { return v; }
    static bool from(const Value& v, float& out, std::string&) { return v.toFloat(out); }
};
template <>
struct FieldTraits<std::string> {
    static FieldType type() { return {FieldKind::String}; }
    static Value to(const std::string& v) { return v; }
    static bool from(const Value& v, std::string& out, std::string&) {
        if (auto p = v.as<std::string>()) return out = *p, true;
        return false;
    }
};
template <>
struct FieldTraits<Vec3> {
    static FieldType type() { return {FieldKind::Vector3}; }
    static Value to(Vec3 v) { return v; }
    static bool from(const Value& v, Vec3& out, std::string&) {
        if (auto p = v.as<Vec3>()) return out = *p, true;
        return false;
    }
};
template <>
struct FieldTraits<Color> {
    static FieldType type() { return {FieldKind::Rgba}; }
    static Value to(Color v) { return v; }
    static bool from(const Value& v, Color& out, std::string&) {
        if (auto p = v.as<Color>()) return out = *p, true;
        return false;
    }
};
template <>
struct FieldTraits<Ref<Object>> {
    static FieldType type() { return {FieldKind::ObjectRef}; }
    static Value to(const Ref<Object>& v) { return v; }
    static bool from(const Value& v, Ref<Object>& out, std::string& error);
};

template <>
struct FieldTraits<Binding> {
    static FieldType type() { return {FieldKind::Binding}; }
    static Value to(const Binding& v) { return v; }
    static bool from(const Value& v, Binding& out, std::string&) {
        if (auto p = v.as<Binding>()) return out = *p, true;
        return false;
    }
};

namespace detail {
/// "expected int, got string".
std::string mismatch(const FieldType& expected, const Value& got);
/// The component-reference half of FieldTraits, out of line so it sees Component.
bool componentFromValue(const Value& v, std::shared_ptr<Component>& out, std::string& error);
template <class C>
const TypeInfo* typeOf() {
    return &C::type();
}
}  // namespace detail

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<!std::is_same_v<C, Object>>> {
    static FieldType type() {
        if constexpr (std::is_same_v<C, Component>)
            return {FieldKind::ComponentRef};
        else
            return {FieldKind::ComponentRef, FieldKind::None, &detail::typeOf<C>};
    }
    static Value to(const Ref<C>& v) { return Ref<Component>(v.weak().lock()); }
    static bool from(const Value& v, Ref<C>& out, std::string& error) {
        std::shared_ptr<Component> c;
        if (!detail::componentFromValue(v, c, error)) return false;
        if (!c) return out = Ref<C>(), true;
        if constexpr (std::is_same_v<C, Component>) {
            out = Ref<C>(c);
            return true;
        } else {
            auto typed = std::dynamic_pointer_cast<C>(c);
            if (!typed) {
                error = "the referenced component is not a " + std::string(C::type().name);
                return false;
            }
            out = Ref<C>(typed);
            return true;
        }
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldType type() {
        FieldType inner = FieldTraits<E>::type();
        return {FieldKind::List, inner.kind, inner.target};
    }
    static Value to(const std::vector<E>& v) {
        ValueList out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(FieldTraits<E>::to(e));
        return out;
    }
    static bool from(const Value& v, std::vector<E>& out, std::string& error) {
        auto list = v.as<ValueList>();
        if (!list) return false;
        std::vector<E> result;
        result.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            E item{};  // not result[i]: std::vector<bool> hands out proxies
            if (!FieldTraits<E>::from((*list)[i], item, error)) {
                error =
                    "entry " + std::to_string(i) + ": " +
                    (error.empty() ? detail::mismatch(FieldTraits<E>::type(), (*list)[i]) : error);
                return false;
            }
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    }
};

namespace detail {
template <class A>
using Bare = std::remove_cvref_t<A>;

template <class A>
constexpr FieldKind paramKind() {
    if constexpr (std::is_same_v<Bare<A>, int>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<Bare<A>, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<Bare<A>, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<Bare<A>, std::string> ||
                       std::is_same_v<Bare<A>, std::string_view>)
        return FieldKind::String;
    else
        static_assert(sizeof(A) == 0, "method arguments are int, float, bool or string");
}

template <class A>
Bare<A> paramFrom(const Value& v) {
    if constexpr (std::is_same_v<Bare<A>, int>) {
        if (auto i = v.as<int>()) return *i;
        if (auto f = v.as<float>()) return static_cast<int>(*f);
        return 0;
    } else if constexpr (std::is_same_v<Bare<A>, float>) {
        float f = 0;
        v.toFloat(f);
        return f;
    } else if constexpr (std::is_same_v<Bare<A>, bool>) {
        if (auto b = v.as<bool>()) return *b;
        if (auto i = v.as<int>()) return *i != 0;
        return false;
    } else {
        if (auto s = v.as<std::string>()) return Bare<A>(*s);
        return Bare<A>();
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field the scene sets and the scenario runner reads.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTraits<M>::type();
        f.get = [member](const Component& c) {
            return FieldTraits<M>::to(static_cast<const T&>(c).*member);
        };
        f.set = [member](Component& c, const Value& v, std::string& error) {
            error.clear();
            if (FieldTraits<M>::from(v, static_cast<T&>(c).*member, error)) return true;
            if (error.empty()) error = detail::mismatch(FieldTraits<M>::type(), v);
            return false;
        };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    /// A field read and written through the class's own accessors, for a class that must
    /// see every write (a collider tells the physics its shape changed).
    template <class G, class S>
    TypeBuilder& field(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        using M = std::remove_cvref_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTraits<M>::type();
        f.get = [getter](const Component& c) {
            return FieldTraits<M>::to((static_cast<const T&>(c).*getter)());
        };
        f.set = [getter, setter](Component& c, const Value& v, std::string& error) {
            error.clear();
            M value = (static_cast<const T&>(c).*getter)();
            if (FieldTraits<M>::from(v, value, error)) {
                (static_cast<T&>(c).*setter)(std::move(value));
                return true;
            }
            if (error.empty()) error = detail::mismatch(FieldTraits<M>::type(), v);
            return false;
        };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    /// Marks the field added last as one the scene may leave unwired.
    TypeBuilder& optional() {
        if (!info_.fields.empty()) info_.fields.back().optional = true;
        return *this;
    }

    /// A public method callable by name: button bindings, delayed calls, messages.
    template <class R, class... A>
    TypeBuilder& method(std::string name, R (T::*fn)(A...)) {
        MethodInfo m;
        m.name = std::move(name);
        m.params = {detail::paramKind<A>()...};
        m.call = [fn](Component& c, const ValueList& args) {
            callWith(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
        };
        replaceOrAdd(info_.methods, std::move(m));
        return *this;
    }

private:
    template <class R, class... A, size_t... I>
    static void callWith(T& self, R (T::*fn)(A...), const ValueList& args,
                         std::index_sequence<I...>) {
        static const Value none;
        (self.*fn)(detail::paramFrom<A>(I < args.size() ? args[I] : none)...);
    }

    template <class Info>
    static void replaceOrAdd(std::vector<Info>& list, Info item) {
        for (auto& existing : list) {
            if (existing.name == item.name) {
                existing = std::move(item);
                return;
            }
        }
        list.push_back(std::move(item));
    }

    TypeInfo& info_;
};

/// All component classes known to a program, by name.
class Registry {
public:
    Registry();
    Registry(const Registry& other);
    Registry(Registry&& other) noexcept;
    Registry& operator=(const Registry& other);
    Registry& operator=(Registry&& other) noexcept;

    template <class T>
    void add() {
        add(T::type());
    }
    void add(const TypeInfo& type);

    const TypeInfo* find(std::string_view name) const;
    /// Every registered type, sorted by name.
    std::vector<const TypeInfo*> all() const;

    /// Names this registry's current set of types: unique in the process, new after every
    /// add() and for every copy, so a cache keyed by it never mixes up two registries. (A
    /// type's description is not changed once added; add it again after changing it.)
    uint64_t version() const { return version_; }

private:
    std::map<std::string, const TypeInfo*, std::less<>> types_;
    uint64_t version_;
};

}  // namespace rc
