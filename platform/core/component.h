#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle (written once here, tested rule by rule in tests/platform/core):
//  - awake() runs once, the first time the object is active in the hierarchy (at creation
//    if it is), whether or not the component is enabled.
//  - onEnable()/onDisable() run each time the component becomes / stops being active and
//    enabled: its own flag, its object's activation, or a parent's.
//  - start() runs once, before the component's first update, and only while it is active
//    and enabled; a component enabled mid-frame starts at the next frame.
//  - update()/lateUpdate()/fixedUpdate() run only for classes that override them, only
//    while active and enabled and after start().
//  - onDestroy() runs at the end of the frame the object (or component) was destroyed in,
//    after onDisable(), for components that have awoken. A destroyed component gets
//    nothing else.
//  - onTrigger*/onCollision* come from platform/physics after each fixed step, to the
//    classes that override one of them.
//
// Lifecycle hooks must be public in derived classes (Behaviour looks at them to decide
// which update lists a class joins).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/reflection.h"
#include "platform/core/routine.h"

namespace rc {

class Object;
class Engine;
class Transform;
class Collider;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    /// Copies of a component (instantiate) keep the enabled flag, not the engine links.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual const TypeInfo& typeInfo() const = 0;

    // Lifecycle hooks; see the rules above.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics reports. `other` is the other party's collider.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(Collider& /*other*/) {}
    virtual void onCollisionStay(Collider& /*other*/) {}
    virtual void onCollisionExit(Collider& /*other*/) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return live_ && !destroyed_; }
    bool isDestroyed() const { return destroyed_; }

    Object& object() const { return *object_; }
    Engine& engine() const;
    Transform& transform() const;
    const std::string& name() const;  ///< the object's name

    /// Runs the named method (no arguments) now, by name as a button does, so the run is
    /// counted (Engine::methodCalls); false when the class has no such method.
    bool call(std::string_view method);
    /// Runs the named method (no arguments) after `delaySeconds` scaled seconds; false (and
    /// a message naming the class and method) when the class has no such method.
    bool invoke(std::string_view method, float delaySeconds);
    /// Cancels every pending delayed call of this component.
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

    /// Starts a timed routine owned by this component; its first step runs now.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    /// A weak handle to this component as its own type.
    template <class T>
    Ref<T> refAs() {
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }
    Ref<Component> ref() { return Ref<Component>(shared_from_this()); }

private:
    friend class Engine;
    friend class Object;
    friend class Scheduler;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;  // active and enabled, onEnable delivered
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    int fixedSlot_ = -1;
    int routineCount_ = 0;
};

namespace detail {
template <class Self, class Base>
TypeInfo buildType();
}

/// Base of every concrete component class: it gives the class its reflection table,
/// built once from `Self::kTypeName` and `Self::describe(TypeBuilder<Self>&)`.
/// `Base` is Component or another Behaviour whose fields and methods Self inherits.
template <class Self, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    /// The class this table belongs to; a subclass without a Behaviour of its own inherits
    /// its parent's, which tells componentCast to fall back on dynamic_cast.
    using BehaviourSelf = Self;
    static const TypeInfo& type() {
        static const TypeInfo info = detail::buildType<Self, Base>();
        return info;
    }
    const TypeInfo& typeInfo() const override { return type(); }
};

/// `c` as a T, or nullptr. For a class with its own reflection table the answer comes from
/// the table's chain of bases, a short pointer walk that components are asked for many
/// times a frame; for any other class (an interface, a subclass without a table) it is
/// dynamic_cast's.
template <class T>
T* componentCast(Component* c) {
    if constexpr (requires { typename T::BehaviourSelf; }) {
        if constexpr (std::is_same_v<typename T::BehaviourSelf, T>) {
            const TypeInfo* want = &T::type();
            for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
                if (t == want) return static_cast<T*>(c);
            return nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    } else {
        return dynamic_cast<T*>(c);
    }
}

namespace detail {
template <class Self, class Base>
TypeInfo buildType() {
    TypeInfo info;
    info.name = Self::kTypeName;
    if constexpr (!std::is_same_v<Base, Component>) {
        const TypeInfo& base = Base::type();
        info.base = &base;
        info.fields = base.fields;
        info.methods = base.methods;
    }
    TypeBuilder<Self> builder(info);
    Self::describe(builder);
    info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<Self>()); };
    info.clone = [](const Component& c) {
        return std::static_pointer_cast<Component>(
            std::make_shared<Self>(static_cast<const Self&>(c)));
    };
    info.hasUpdate = !std::is_same_v<decltype(&Self::update), void (Component::*)()>;
    info.hasLateUpdate = !std::is_same_v<decltype(&Self::lateUpdate), void (Component::*)()>;
    info.hasFixedUpdate = !std::is_same_v<decltype(&Self::fixedUpdate), void (Component::*)()>;
    using Hook = void (Component::*)(Collider&);
    info.hasContactHooks = !std::is_same_v<decltype(&Self::onTriggerEnter), Hook> ||
                           !std::is_same_v<decltype(&Self::onTriggerStay), Hook> ||
                           !std::is_same_v<decltype(&Self::onTriggerExit), Hook> ||
                           !std::is_same_v<decltype(&Self::onCollisionEnter), Hook> ||
                           !std::is_same_v<decltype(&Self::onCollisionStay), Hook> ||
                           !std::is_same_v<decltype(&Self::onCollisionExit), Hook>;
    return info;
}
}  // namespace detail

}  // namespace rc
