/*
 * Builds a scene description into live engine objects in two passes over its nodes, then wakes the
 * roots. The first pass creates objects and components and records them by node index. The second
 * sets the fields, using those indices to turn references and bindings into handles on this
 * instance. It has to be separate because a field may point at a node later in the list.
 */
#include "platform/scene/scene_instantiate.h"

#include <cassert>

namespace rc {

namespace {

/// The components made for each node, in one list: node i's are those from first[i] on.
struct MadeComponents {
    std::vector<Component*> all;
    std::vector<size_t> first;
    // With nodes of 2, 0 and 3 components, first is {0, 2, 2}, so at(2, 1) is all[3]. Neither
    // index is range-checked.
    Component* at(int node, int index) const {
        return all[first[static_cast<size_t>(node)] + static_cast<size_t>(index)];
    }
};

Value refValue(const RefDesc& r, FieldKind kind, const std::vector<Object*>& objects,
               const MadeComponents& comps) {
    // A negative node refers to nothing; it must return before the cast, which would make -1 a
    // huge index.
    if (r.node < 0) return Value();
    const auto n = static_cast<size_t>(r.node);
    // A component field with a negative index gets the object too.
    if (kind == FieldKind::ObjectRef || r.componentIndex < 0) return Value(objects[n]->ref());
    return Value(comps.at(r.node, r.componentIndex)->ref());
}

Value bindingValue(const BindingDesc& b, const MadeComponents& comps) {
    // An unset target still gives a Binding, an empty one, not an empty Value.
    if (b.target.node < 0) return Value(Binding{});
    Component* c = comps.at(b.target.node, b.target.componentIndex);
    return Value(Binding{c->ref(), b.method, b.values});
}

}  // namespace

std::vector<Object*> instantiateScene(Engine& engine, const SceneDesc& scene) {
    std::vector<Object*> objects(scene.nodes.size(), nullptr);
    MadeComponents comps;
    comps.first.reserve(scene.nodes.size());
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const NodeDesc& n = scene.nodes[i];
        // Parents must precede their children in scene.nodes: a later parent's entry is still null
        // here.
        Object* parent = n.parent >= 0 ? objects[static_cast<size_t>(n.parent)] : nullptr;
        Object& obj = engine.createDormant(n.name, parent);
        obj.setTag(n.tag);
        obj.setActive(n.active);
        Transform& t = obj.transform();
        t.setLocalPosition(n.position);
        t.setLocalEulerAngles(n.rotation);
        t.setLocalScale(n.scale);
        objects[i] = &obj;
        // Taken before this node's components are added, and pushed even when it has none, so
        // first stays aligned with nodes.
        comps.first.push_back(comps.all.size());
        for (const ComponentDesc& c : n.components) {
            Component& comp = obj.addComponent(*c.type);
            comp.setEnabled(c.enabled);
            comps.all.push_back(&comp);
        }
    }
    std::string error;
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const NodeDesc& n = scene.nodes[i];
        for (size_t ci = 0; ci < n.components.size(); ++ci) {
            Component& comp = *comps.at(static_cast<int>(i), static_cast<int>(ci));
            for (const FieldDesc& f : n.components[ci].fields) {
                const FieldType& type = f.info->type;
                // For a list, the element's kind decides how the value is built.
                const FieldKind kind = type.kind == FieldKind::List ? type.element : type.kind;
                // A plain value is set straight from the description; references and
                // bindings are built for this instance first.
                Value v;
                const Value* set = &v;
                if (kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef) {
                    if (type.kind == FieldKind::List) {
                        ValueList list;
                        for (const RefDesc& r : f.refs)
                            list.push_back(refValue(r, kind, objects, comps));
                        v = std::move(list);
                    } else if (!f.refs.empty()) {
                        // With no refs, v stays empty and the field is still set to it.
                        v = refValue(f.refs.front(), kind, objects, comps);
                    }
                } else if (kind == FieldKind::Binding) {
                    if (type.kind == FieldKind::List) {
                        ValueList list;
                        for (const BindingDesc& b : f.bindings)
                            list.push_back(bindingValue(b, comps));
                        v = std::move(list);
                    } else if (!f.bindings.empty()) {
                        v = bindingValue(f.bindings.front(), comps);
                    }
                } else {
                    set = &f.plain;
                }
                // Kept outside the assert, which vanishes under NDEBUG and would take the call
                // with it.
                [[maybe_unused]] const bool ok = f.info->set(comp, *set, error);
                assert(ok && "the parser converts every value to its field's type");
            }
        }
    }
    std::vector<Object*> roots;
    for (int r : scene.roots) roots.push_back(objects[static_cast<size_t>(r)]);
    for (Object* r : roots) engine.wake(*r);
    return roots;
}

}  // namespace rc
