/*
 * Turns the textual references of a scene into node and component indices, written back into the
 * scene, and reports the ones that do not hold. A first pass over the nodes fills a path index and
 * an anchor index; only then does a second pass walk the components, so a reference can name a
 * node that comes later in the list. References and bindings share one lookup, which yields a node
 * index or -1, and then pick a component on that node. A failed check is recorded and leaves the
 * node index at -1, and the walk goes on, so one run can report many faults.
 */
#include "platform/scene/scene_resolve.h"

// Paths resolve against the final tree, so a reference may point forward, into an include
// or into a prefab copy. Anchors are looked up from the scope the reference was written in
// outwards: a prefab's own anchors are private to each of its instances, the scene's are
// seen everywhere.

#include <map>
#include <string_view>
#include <unordered_map>

namespace rc {

namespace {

class Resolver {
public:
    Resolver(SceneDesc& scene, const Registry& registry, SceneErrors& errors)
        : scene_(scene), registry_(registry), errors_(errors) {}

    void run() {
        for (size_t i = 0; i < scene_.nodes.size(); ++i) {
            const NodeDesc& n = scene_.nodes[i];
            // try_emplace keeps the first entry, so if two nodes share a path, the one earlier in
            // the list is found.
            byPath_.try_emplace(n.path, static_cast<int>(i));
            for (const AnchorDesc& a : n.anchors) {
                // The key pairs scope with name, so two prefab copies can both hold '#door'
                // without a clash. On a clash within one scope the first holder stays in the
                // index, and the message names it.
                auto [it, fresh] = anchors_.try_emplace({a.scope, a.name}, static_cast<int>(i));
                if (!fresh)
                    error(a.loc, n.path, "anchor",
                          "anchor '" + a.name + "' is already used by " +
                              scene_.nodes[static_cast<size_t>(it->second)].path);
            }
        }
        for (size_t i = 0; i < scene_.nodes.size(); ++i) {
            NodeDesc& n = scene_.nodes[i];
            for (ComponentDesc& c : n.components) resolveComponent(static_cast<int>(i), n, c);
        }
        // Pushed directly, not through error(), which would only count it. The list can therefore
        // end one entry above kMaxSceneErrors.
        if (unshown_ > 0)
            errors_.push_back(
                moreSceneErrors(scene_.files.empty() ? "" : scene_.files[0], unshown_));
    }

private:
    // Errors already in the list when the run starts count towards the limit too. A file index
    // outside scene_.files gives an empty file name instead of a bad read.
    void error(SourceLoc at, const std::string& path, const std::string& field,
               const std::string& message) {
        if (errors_.size() >= kMaxSceneErrors) {
            ++unshown_;
            return;
        }
        errors_.push_back({at.file < scene_.files.size() ? scene_.files[at.file] : "", at.line,
                           at.column, path, field, message});
    }

    void resolveComponent(int holder, NodeDesc& node, ComponentDesc& c) {
        // This loop sees only fields the scene sets; the loop over c.type->fields below catches
        // required references it leaves out. An entry that is present but empty is reported here,
        // with its index for a list, such as Type.field[1].
        for (FieldDesc& f : c.fields) {
            const std::string fieldName = c.type->name + "." + f.info->name;
            const bool isList = f.info->type.kind == FieldKind::List;
            for (size_t i = 0; i < f.refs.size(); ++i) {
                const std::string shown =
                    isList ? fieldName + "[" + std::to_string(i) + "]" : fieldName;
                RefDesc& r = f.refs[i];
                // The empty case has to stop here: findNode would take an empty target as a
                // relative path with no steps and return the holder itself.
                if (r.target.empty()) {
                    if (!f.info->optional)
                        error(r.loc, node.path, shown,
                              "must be wired (the field is not optional) but is left empty");
                    continue;
                }
                resolveRef(holder, node, shown, f.info->type, r);
            }
            for (size_t i = 0; i < f.bindings.size(); ++i) {
                const std::string shown =
                    isList ? fieldName + "[" + std::to_string(i) + "]" : fieldName;
                BindingDesc& b = f.bindings[i];
                if (b.target.target.empty()) {
                    if (!f.info->optional)
                        error(b.loc, node.path, shown,
                              "must be wired (the field is not optional) but is left empty");
                    continue;
                }
                resolveBinding(holder, node, shown, b);
            }
        }
        for (const FieldInfo& info : c.type->fields) {
            if (!info.type.isReference() || info.optional) continue;
            if (!c.findField(&info))
                error(c.loc, node.path, c.type->name + "." + info.name,
                      "must be wired (a " + info.type.describe() +
                          " reference that is not optional) but the scene does not set it");
        }
    }

    // Returns an index into scene_.nodes, or -1 after reporting the error itself, so callers just
    // return on a negative result. The first character picks the form: '#' an anchor, '/' a path
    // from the top, anything else a walk from the holder.
    int findNode(int holder, const NodeDesc& node, const std::string& field, const RefDesc& r) {
        const std::string& t = r.target;
        if (t[0] == '#') {
            const std::string name = t.substr(1);
            // Climbs from the scope of the reference to its parents until a negative one. With
            // scope 2 whose parent is 0, it tries {2, name} and then {0, name}, so an inner anchor
            // hides an outer one of the same name.
            for (int s = r.scope; s >= 0; s = scene_.scopeParents[static_cast<size_t>(s)]) {
                auto it = anchors_.find({s, name});
                if (it != anchors_.end()) return it->second;
            }
            error(r.loc, node.path, field, "no object has the anchor '" + name + "'");
            return -1;
        }
        if (t[0] == '/') {
            // Trailing slashes are dropped before the lookup, so '/Room/Door/' finds '/Room/Door'.
            // The size check keeps a lone '/' from becoming empty. The error message still shows
            // the target as written.
            std::string path = t;
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            auto it = byPath_.find(path);
            if (it != byPath_.end()) return it->second;
            error(r.loc, node.path, field, "no object at the path '" + t + "'");
            return -1;
        }
        // Relative to the object that holds the field.
        int at = holder;
        // Takes one step per part. For '../Lamp' the first turn moves to the parent and leaves
        // 'Lamp', the second looks for a child of that name. A negative parent or a missing child
        // makes the position negative, which ends the loop and is reported below.
        std::string_view rest = t;
        while (!rest.empty() && at >= 0) {
            const size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            // Empty parts come from doubled or trailing slashes; like '.', they stay on the
            // current node.
            if (part.empty() || part == ".") continue;
            const NodeDesc& cur = scene_.nodes[static_cast<size_t>(at)];
            if (part == "..") {
                at = cur.parent;
                continue;
            }
            int next = -1;
            // Among siblings of the same name, the first in kids order is taken.
            for (int k : cur.kids)
                if (scene_.nodes[static_cast<size_t>(k)].name == part) {
                    next = k;
                    break;
                }
            at = next;
        }
        if (at < 0) error(r.loc, node.path, field, "no object at the relative path '" + t + "'");
        return at;
    }

    // Finds the node, then the component type to look for: the one named in the reference, or else
    // the field's own target type. It relies on componentIndex being negative on entry, because
    // the search writes it only on a match.
    void resolveRef(int holder, const NodeDesc& node, const std::string& field,
                    const FieldType& type, RefDesc& r) {
        r.node = findNode(holder, node, field, r);
        if (r.node < 0) return;
        // A list is checked entry by entry, so the kind that counts is that of its elements.
        const FieldKind kind = type.kind == FieldKind::List ? type.element : type.kind;
        const NodeDesc& target = scene_.nodes[static_cast<size_t>(r.node)];
        const TypeInfo* wanted = nullptr;
        if (!r.component.empty()) {
            wanted = registry_.find(r.component);
            if (!wanted) {
                error(r.loc, node.path, field, "unknown component '" + r.component + "'");
                r.node = -1;
                return;
            }
        }
        // An object reference that names no component needs only the node. If it names one, the
        // search below still runs, as a check that the object has it.
        if (kind == FieldKind::ObjectRef && !wanted) return;
        const TypeInfo* fieldType = type.target ? type.target() : nullptr;
        if (!wanted) wanted = fieldType;
        // Neither the reference nor the field gives a type, so there is nothing to choose a
        // component by.
        if (!wanted) {
            error(r.loc, node.path, field,
                  "say which component of " + target.path +
                      " is meant ({ref: ..., component: "
                      "Type})");
            r.node = -1;
            return;
        }
        for (size_t i = 0; i < target.components.size(); ++i) {
            // The first component that matches wins, in the order they are listed on the target.
            if (target.components[i].type->isA(*wanted)) {
                r.componentIndex = static_cast<int>(i);
                break;
            }
        }
        if (r.componentIndex < 0) {
            error(r.loc, node.path, field, target.path + " has no " + wanted->name);
            r.node = -1;
            return;
        }
        // Compares the type named in the reference, not that of the component found, with the
        // field's type. It matters only when the reference names a component; otherwise both are
        // the same type.
        if (kind == FieldKind::ComponentRef && fieldType && !wanted->isA(*fieldType)) {
            error(r.loc, node.path, field,
                  "the field wants a " + fieldType->name + ", not a " + wanted->name);
            r.node = -1;
            return;
        }
        if (kind == FieldKind::ObjectRef) r.componentIndex = -1;  // the component's object
    }

    // With a named component, the first one of that type is taken even if it lacks the method.
    // Without a name, components are passed over until one has the method. As in resolveRef,
    // componentIndex must be negative on entry.
    void resolveBinding(int holder, const NodeDesc& node, const std::string& field,
                        BindingDesc& b) {
        RefDesc& r = b.target;
        r.node = findNode(holder, node, field, r);
        if (r.node < 0) return;
        const NodeDesc& target = scene_.nodes[static_cast<size_t>(r.node)];
        const TypeInfo* wanted = nullptr;
        if (!r.component.empty()) {
            wanted = registry_.find(r.component);
            if (!wanted) {
                error(r.loc, node.path, field, "unknown component '" + r.component + "'");
                r.node = -1;
                return;
            }
        }
        const MethodInfo* method = nullptr;
        for (size_t i = 0; i < target.components.size(); ++i) {
            const TypeInfo& t = *target.components[i].type;
            if (wanted && !t.isA(*wanted)) continue;
            if (!wanted && !t.method(b.method)) continue;
            r.componentIndex = static_cast<int>(i);
            method = t.method(b.method);
            break;
        }
        if (r.componentIndex < 0) {
            error(r.loc, node.path, field,
                  wanted ? target.path + " has no " + wanted->name
                         : "no component of " + target.path + " has a method '" + b.method + "'");
            r.node = -1;
            return;
        }
        // Reached only when the binding names a component, since the search without a name accepts
        // no component lacking the method. The message lists the methods that do exist.
        if (!method) {
            const TypeInfo& t = *target.components[static_cast<size_t>(r.componentIndex)].type;
            std::string names;
            for (auto& m : t.methods) names += (names.empty() ? "" : ", ") + m.signature();
            error(b.loc, node.path, field,
                  t.name + " has no method '" + b.method + "'" +
                      (names.empty() ? std::string() : " (it has " + names + ")"));
            r.node = -1;
            return;
        }
        if (b.args.size() != method->params.size()) {
            error(b.loc, node.path, field,
                  method->signature() + " takes " + std::to_string(method->params.size()) +
                      " argument(s), the binding gives " + std::to_string(b.args.size()));
            r.node = -1;
            return;
        }
        // Values are stored in parameter order, and the count check above makes params[i] valid
        // for each argument. After a failed conversion the values converted so far remain, but
        // node is -1.
        b.values.clear();
        for (size_t i = 0; i < b.args.size(); ++i) {
            Value v;
            if (!convertArg(method->params[i], b.args[i].text, v)) {
                error(b.args[i].loc, node.path, field,
                      "argument " + std::to_string(i + 1) + " of " + method->signature() +
                          " expects " + fieldKindName(method->params[i]) + ", found \"" +
                          b.args[i].text + "\"");
                r.node = -1;
                return;
            }
            b.values.push_back(std::move(v));
        }
    }

    // Converts the whole text or fails: for '12ab' stoi reads 2 of 4 characters, so it is refused.
    // Numbers out of range throw as well and end in the catch. Kinds without a case cannot be
    // given as arguments.
    static bool convertArg(FieldKind kind, const std::string& text, Value& out) {
        try {
            size_t used = 0;
            switch (kind) {
                case FieldKind::Int: {
                    const int i = std::stoi(text, &used);
                    if (used != text.size()) return false;
                    out = i;
                    return true;
                }
                case FieldKind::Float: {
                    const float f = std::stof(text, &used);
                    if (used != text.size()) return false;
                    out = f;
                    return true;
                }
                case FieldKind::Bool:
                    // The comma runs the assignment first and then returns true. Only these exact
                    // lowercase words count as booleans.
                    if (text == "true") return out = true, true;
                    if (text == "false") return out = false, true;
                    return false;
                case FieldKind::String:
                    out = text;
                    return true;
                default:
                    return false;
            }
        } catch (const std::exception&) {
            return false;  // stoi/stof on text that is no number
        }
    }

    SceneDesc& scene_;
    const Registry& registry_;
    SceneErrors& errors_;
    size_t unshown_ = 0;  // errors past kMaxSceneErrors, counted only
    std::unordered_map<std::string, int> byPath_;
    // An ordered map, because the standard library has no hash for std::pair.
    std::map<std::pair<int, std::string>, int> anchors_;
};

}  // namespace

// Each call builds a fresh Resolver, so its indexes and error count never carry over from another
// scene.
void resolveSceneReferences(SceneDesc& scene, const Registry& registry, SceneErrors& errors) {
    Resolver(scene, registry, errors).run();
}

}  // namespace rc
