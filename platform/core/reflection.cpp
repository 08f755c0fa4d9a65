/*
 * Serves the component tables at run time: finds fields, methods and types by name, runs methods,
 * converts reference values and words type errors. A lookup that finds nothing returns nullptr,
 * while a failed conversion returns false with the reason in error. Registries draw their versions
 * from one shared counter, taking a new number whenever their set of types is filled, copied,
 * moved or added to.
 */
#include "platform/core/reflection.h"

#include "platform/core/engine.h"

#include <atomic>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rc {

std::string FieldType::describe() const {
    // For a list, target belongs to the element, so a list of Ref<Image> reads "list of Image"; a
    // plain Ref<Component> has no target and falls back to the kind's name.
    auto one = [this](FieldKind k) -> std::string {
        if (k == FieldKind::ComponentRef && target) return target()->name;
        return fieldKindName(k);
    };
    if (kind == FieldKind::List) return "list of " + one(element);
    return one(kind);
}

void MethodInfo::invoke(Component& c, const ValueList& args) const {
    // Counted before the call, so a run that throws is still counted.
    c.engine().countMethodCall(c.typeInfo(), name);
    call(c, args);
}

std::string MethodInfo::signature() const {
    std::string s = name + "(";
    for (size_t i = 0; i < params.size(); ++i)
        s += (i ? ", " : "") + std::string(fieldKindName(params[i]));
    return s + ")";
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    for (auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    // Compares addresses, not names: two tables with equal names are still different types.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool FieldTraits<Ref<Object>>::from(const Value& v, Ref<Object>& out, std::string& error) {
    if (v.isNull()) return out = Ref<Object>(), true;
    if (auto o = v.as<Ref<Object>>()) return out = *o, true;
    if (auto c = v.as<Ref<Component>>()) {
        // A component stands for its object, as scene references allow.
        auto comp = c->get();
        // A component already freed gives an empty reference and still counts as success.
        out = comp ? comp->object().ref() : Ref<Object>();
        return true;
    }
    error = "expected an object reference";
    return false;
}

std::string detail::mismatch(const FieldType& expected, const Value& got) {
    std::string kind = fieldKindName(got.kind());
    if (got.kind() == FieldKind::None) kind = "nothing";
    return "expected " + expected.describe() + ", got " + kind;
}

bool detail::componentFromValue(const Value& v, std::shared_ptr<Component>& out,
                                std::string& error) {
    // Success with a null out means a null value or a freed target; FieldTraits<Ref<C>>::from
    // turns both into an empty Ref.
    if (v.isNull()) return out = nullptr, true;
    if (auto c = v.as<Ref<Component>>()) return out = c->weak().lock(), true;
    error = "expected a component reference";
    return false;
}

namespace {
uint64_t nextRegistryVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
}  // namespace

Registry::Registry() : version_(nextRegistryVersion()) {}

Registry::Registry(const Registry& other) : types_(other.types_), version_(nextRegistryVersion()) {}

Registry::Registry(Registry&& other) noexcept
    : types_(std::move(other.types_)), version_(nextRegistryVersion()) {
    // A moved-from map has unspecified contents, so it is emptied explicitly before the new
    // version describes it.
    other.types_.clear();
    other.version_ = nextRegistryVersion();
}

Registry& Registry::operator=(const Registry& other) {
    if (this != &other) {
        types_ = other.types_;
        version_ = nextRegistryVersion();
    }
    return *this;
}

Registry& Registry::operator=(Registry&& other) noexcept {
    // Without this check, moving a registry onto itself would clear its own types.
    if (this != &other) {
        types_ = std::move(other.types_);
        other.types_.clear();
        version_ = nextRegistryVersion();
        other.version_ = nextRegistryVersion();
    }
    return *this;
}

void Registry::add(const TypeInfo& type) {
    // Only the pointer is kept, so the table must outlive this registry and its copies; a second
    // type of the same name replaces the first.
    types_[type.name] = &type;
    version_ = nextRegistryVersion();
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : types_) out.push_back(t);
    return out;
}

}  // namespace rc
