#pragma once
// Scene objects: a name, a tag, an active flag, a transform, children and components.
//
// An object is active in the hierarchy when it and all its ancestors are active. Objects
// are owned by their parent (roots by the engine); hold them through Ref<Object>.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace rc {

class Engine;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object(Engine& engine, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; onEnable/onDisable and awake follow at once.
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    // Hierarchy.
    Object* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const;
    /// The direct child with this name (active or not), or nullptr.
    Object* findChild(std::string_view childName) const;
    /// A descendant by relative path "a/b/c", or nullptr.
    Object* findPath(std::string_view relativePath) const;
    /// Moves under a new parent (nullptr: a root). With keepWorldPose the world pose stays.
    void setParent(Object* newParent, bool keepWorldPose = true);
    /// Index among the parent's (or the roots') children.
    size_t siblingIndex() const;
    /// "/Root/Child/Grandchild".
    std::string path() const;
    bool isDescendantOf(const Object& ancestor) const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Adds a component of a reflected type by its table (scene loading).
    Component& addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto t = componentCast<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto t = componentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    /// This object's or a descendant's component, depth first; inactive ones only if asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto t = o->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(const TypeInfo& type) const;
    std::span<const std::shared_ptr<Component>> components() const { return components_; }
    /// The components whose class implements a contact hook (onTrigger*, onCollision*), in
    /// the order of components(): the only ones a contact report has to reach.
    std::span<Component* const> contactHearers() const { return hearers_; }

    /// Calls the named method on every component (enabled or not) of this object and its
    /// active descendants that has it; does nothing on an inactive object.
    void broadcastMessage(std::string_view method, const ValueList& args = {});

    Ref<Object> ref() { return Ref<Object>(shared_from_this()); }

private:
    friend class Engine;
    void attach(std::shared_ptr<Component> c);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool dormant_ = false;  // built but not yet woken (scene loading, instantiate)
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<Component*> hearers_;  // of components_, kept with it
};

}  // namespace rc
