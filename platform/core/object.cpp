/*
 * Holds the object tree and passes each change that matters outside it on to the engine, which
 * keeps the name and tag indexes, the root list and the component lifecycle. Children and
 * components are owned through shared pointers, while the link to the parent is a plain pointer.
 * Searches skip destroyed entries, since these stay in the lists until they are removed later.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace rc {

Object::Object(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::setName(std::string name) {
    if (name == name_) return;
    // The index call gets only the object, so the old entry has to go while name_ still holds the
    // old name.
    engine_->indexName(*this, false);
    name_ = std::move(name);
    engine_->indexName(*this, true);
    ++engine_->nameVersion_;
}

void Object::setTag(std::string tag) {
    if (tag == tag_) return;
    engine_->indexTag(*this, false);
    tag_ = std::move(tag);
    engine_->indexTag(*this, true);
}

void Object::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent the new activeSelf_ is
    // still recorded.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    engine_->refreshActive(*this, parentActive);
}

Object* Object::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::findChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name_ == childName && !c->destroyed_) return c.get();
    return nullptr;
}

Object* Object::findPath(std::string_view relativePath) const {
    const Object* at = this;
    while (!relativePath.empty() && at) {
        const size_t slash = relativePath.find('/');
        const std::string_view part = relativePath.substr(0, slash);
        // Empty parts are skipped, so "/Bed//Door/" finds the same as "Bed/Door", and an empty
        // path gives this object. Among siblings of one name only the first is followed, and a
        // missing part ends the loop with nullptr.
        if (!part.empty()) at = at->findChild(part);
        if (slash == std::string_view::npos) break;
        relativePath.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->isDescendantOf(*this)) return;  // would make a cycle
    // The world pose is read before detaching, because it depends on the old parent.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    auto self = engine_->detach(*this);
    engine_->adopt(std::move(self), newParent);
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1);
        // The local scale is the world scale divided by the new parent's, per axis: world 6 under
        // a parent of 2 gives 3. On an axis where the parent's scale is 0, the world value is
        // taken as it is.
        transform_.setLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                      ps.y != 0 ? scale.y / ps.y : scale.y,
                                      ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    engine_->refreshActive(*this, newParent ? newParent->activeInHierarchy_ : true);
}

size_t Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    // Also the answer when the object is not in the list, so 0 alone does not prove it comes
    // first.
    return 0;
}

std::string Object::path() const {
    std::string p;
    for (const Object* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

bool Object::isDescendantOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& Object::addComponent(const TypeInfo& type) {
    auto c = type.create();
    Component& ref = *c;
    attach(std::move(c));
    return ref;
}

Component* Object::getComponent(const TypeInfo& type) const {
    // The first match in list order wins; a derived class matches too, and so does a disabled
    // component.
    for (auto& c : components_)
        if (!c->destroyed_ && c->typeInfo().isA(type)) return c.get();
    return nullptr;
}

void Object::attach(std::shared_ptr<Component> c) {
    c->object_ = this;
    // Taken before the move below empties c; the component itself stays where it is in memory.
    Component& ref = *c;
    if (ref.typeInfo().hasContactHooks) hearers_.push_back(&ref);
    components_.push_back(std::move(c));
    if (destroyed_) {
        ref.destroyed_ = true;  // goes with its object at the end of the frame, unwoken
        return;
    }
    engine_->componentAdded(ref);
}

void Object::broadcastMessage(std::string_view method, const ValueList& args) {
    // The receivers are gathered first, as engines of this kind do: what a handler adds
    // hears nothing; what it destroys or deactivates hears nothing more. Disabled
    // components on active objects hear messages too.
    std::vector<std::shared_ptr<Component>> receivers;
    // Parents come before their children, and an inactive object hides its whole subtree. The
    // shared pointers gathered keep each receiver alive while earlier handlers run.
    auto gather = [&](auto& self, const Object& o) -> void {
        if (!o.activeInHierarchy_ || o.destroyed_) return;
        for (auto& c : o.components_)
            if (!c->destroyed_ && c->typeInfo().method(method)) receivers.push_back(c);
        for (auto& k : o.children_) self(self, *k);
    };
    gather(gather, *this);
    for (auto& c : receivers) {
        if (c->destroyed_ || !c->object_->activeInHierarchy_) continue;
        c->typeInfo().method(method)->invoke(*c, args);
    }
}

}  // namespace rc
