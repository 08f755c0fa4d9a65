/*
 * Turns a written path into an object of the running scene, and reads and compares component
 * fields for such paths. ObjectPathResolver::resolve cuts the path into a head, which resolveHead
 * looks up scene-wide, and steps, which it then follows downwards one by one. Failures travel back
 * as a null object with an error text. The resolver's caches hold raw pointers into the scene, so
 * its lookups call refresh before they use them. parseScenarioValue and compareValues are the
 * other half: they make a typed value from a word and test a field against it.
 */
#include "app/object_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

namespace app {

namespace {

// Calls fn on `o` and every object below it that is not destroyed, parents first. A plain
// template: the autopilot walks the whole scene for some names every frame.
template <class Fn>
void forEachBelow(rc::Object& o, Fn& fn) {
    // A destroyed object ends the descent, so its children are not visited either.
    if (o.isDestroyed()) return;
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) forEachBelow(*o.child(i), fn);
}

template <class Fn>
void forEachObject(const rc::Engine& engine, Fn fn) {
    for (auto& r : engine.roots()) forEachBelow(*r, fn);
}

// Succeeds only when the whole text is one unsigned number that fits: "3" passes, while "", "-1",
// "3x" and an overflowing number fail.
bool parseIndex(std::string_view s, size_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A component reference leads to the object that carries it. Null stands both for a value that is
// no reference and for a reference with nothing behind it.
rc::Object* objectOf(const rc::Value& v) {
    if (auto o = v.as<rc::Ref<rc::Object>>()) return o->get();
    if (auto c = v.as<rc::Ref<rc::Component>>()) {
        rc::Component* comp = c->get();
        return comp ? &comp->object() : nullptr;
    }
    return nullptr;
}

}  // namespace

// The order of the result is what #K counts, and inactive objects are left out, so the same #K can
// name another object once one is switched on or off.
std::vector<rc::Object*> activeWith(const rc::Engine& engine, bool byTag, std::string_view key) {
    std::vector<rc::Object*> found;
    forEachObject(engine, [&](rc::Object& o) {
        if (o.activeInHierarchy() && (byTag ? o.tag() : o.name()) == key) found.push_back(&o);
    });
    return found;
}

namespace {

// The object a step "Component" or "Component.field..." names in the subtree of `below`
// (itself included): the one component of that class there, or the object its field
// points at. `typeFound` tells whether any component of that class is in the subtree.
PathResult scopedComponent(rc::Object& below, std::string_view step, bool& typeFound) {
    // Only the first dot splits the step: "Manager.door" gives the class "Manager" and the field
    // "door".
    const auto dot = step.find('.');
    const std::string_view type = step.substr(0, dot);
    std::vector<rc::Component*> hits;
    auto visit = [&](rc::Object& o) {
        if (rc::Component* c = componentByName(o, type)) hits.push_back(c);
    };
    forEachBelow(below, visit);
    // Set before the count is judged, so that resolve can tell a class that is absent from one
    // that is there but ambiguous or whose field cannot be followed.
    typeFound = !hits.empty();
    if (hits.size() != 1)
        return {nullptr, std::to_string(hits.size()) + " objects below " + below.path() +
                             " carry a " + std::string(type) +
                             (hits.empty() ? "" : "; name one by path")};
    if (dot == std::string_view::npos) return {&hits[0]->object(), ""};
    FieldRead f = readComponentField(*hits[0], step.substr(dot + 1));
    if (!f.error.empty()) return {nullptr, f.error};
    PathResult r;
    r.object = objectOf(f.value);
    if (!r.object) r.error = std::string(step) + " is not set (or its object is gone)";
    return r;
}

// The single component of that class in the scene, active or not.
rc::Component* searchOnlyComponent(const rc::Engine& engine, std::string_view typeName,
                                   std::string& error) {
    // The walk goes on after the first hit, because a second one must turn the answer into an
    // error and not into whichever came first. Objects are counted, so two such components on one
    // object are one hit.
    rc::Component* found = nullptr;
    int count = 0;
    forEachObject(engine, [&](rc::Object& o) {
        if (rc::Component* c = componentByName(o, typeName)) {
            found = c;
            ++count;
        }
    });
    if (count == 0) error = "no " + std::string(typeName) + " in the scene";
    if (count > 1)
        error = std::to_string(count) + " objects carry a " + std::string(typeName) +
                "; name one by path";
    return count == 1 ? found : nullptr;
}

// Looks up the first part of a path. The prefixes and the leading '/' are tried first; whatever
// has none of them is read as a component class, with an optional field.
PathResult resolveHead(const rc::Engine& engine, std::string_view head,
                       ObjectPathResolver& resolver) {
    PathResult r;
    if (head.starts_with("tag:") || head.starts_with("name:")) {
        const bool byTag = head.starts_with("tag:");
        std::string_view key = head.substr(byTag ? 4 : 5);
        std::optional<size_t> index;
        // The last '#' starts the index, so a name may hold one itself when an index follows:
        // "name:A#B#2" looks for "A#B" and takes number 2. "name:A#B" alone fails with a bad index
        // 'B'.
        if (const size_t hash = key.rfind('#'); hash != std::string_view::npos) {
            size_t k = 0;
            if (!parseIndex(key.substr(hash + 1), k))
                return {nullptr, "bad index '" + std::string(key.substr(hash + 1)) + "' in " +
                                     std::string(head) + " (write #0, #1, ...)"};
            index = k;
            key = key.substr(0, hash);
        }
        const std::vector<rc::Object*> all = activeWith(engine, byTag, key);
        const std::string what = std::string(byTag ? "the tag " : "the name ") + std::string(key);
        if (index) {
            if (*index < all.size())
                r.object = all[*index];
            else
                r.error = std::to_string(all.size()) + " active objects have " + what + ", no #" +
                          std::to_string(*index);
        } else if (all.size() == 1) {
            r.object = all[0];
        } else {
            r.error = std::to_string(all.size()) + " active objects have " + what +
                      (all.empty() ? "" : "; pick one with #K");
        }
        return r;
    }
    if (head.starts_with("level:")) {
        size_t n = 0;
        if (!parseIndex(head.substr(6), n))
            return {nullptr, "bad level index in " + std::string(head)};
        rc::Object* parent = engine.findPath("/LevelsParent");
        if (!parent) return {nullptr, "no /LevelsParent in the running scene"};
        r.object = parent->child(n);
        if (!r.object)
            r.error = "/LevelsParent has " + std::to_string(parent->childCount()) +
                      " level roots, no " + std::to_string(n);
        return r;
    }
    if (head.starts_with("button:")) {
        std::string_view call = head.substr(7);
        std::string_view args;
        // "A.b(3)" has its '(' at 3 and length 6, so one character is cut out as the arguments,
        // "3", and "A.b" is left as the call. "A.b()" leaves the arguments empty, which
        // callsOnClick takes as no condition on them.
        if (auto open = call.find('('); open != std::string_view::npos) {
            if (call.back() != ')') return {nullptr, "missing ) in " + std::string(head)};
            args = call.substr(open + 1, call.size() - open - 2);
            call = call.substr(0, open);
        }
        const auto dot = call.find('.');
        if (dot == std::string_view::npos)
            return {nullptr, "write button:Component.method, not " + std::string(head)};
        const std::string_view type = call.substr(0, dot), method = call.substr(dot + 1);
        std::vector<rc::Object*> hits;
        // The kept list also holds inactive objects, so activity is tested here on each call. An
        // object is counted once however many of its components match.
        for (rc::Object* o : resolver.clickable(engine)) {
            if (!o->activeInHierarchy()) continue;
            if (resolver.callsOnClick(*o, type, method, args)) hits.push_back(o);
        }
        if (hits.size() == 1)
            r.object = hits[0];
        else
            r.error = std::to_string(hits.size()) + " active buttons call " + std::string(call) +
                      (args.empty() ? "" : "(" + std::string(args) + ")");
        return r;
    }
    if (head.starts_with("/")) {
        r.object = resolver.atPath(engine, head);
        if (!r.object) r.error = "no object at " + std::string(head);
        return r;
    }
    // Component or Component.field or Component.field[i]
    const auto dot = head.find('.');
    const std::string_view type = head.substr(0, dot);
    // On failure the resolver writes the reason straight into r.error, so r can be returned as it
    // is.
    rc::Component* c = resolver.onlyComponent(engine, type, r.error);
    if (!c) return r;
    if (dot == std::string_view::npos) {
        r.object = &c->object();
        return r;
    }
    // Only the component may come from the cache. Its field is read again on each call, so a
    // reference that was pointed elsewhere is followed to its new object.
    FieldRead f = readComponentField(*c, head.substr(dot + 1));
    if (!f.error.empty()) return {nullptr, f.error};
    r.object = objectOf(f.value);
    if (!r.object) r.error = std::string(head) + " is not set (or its object is gone)";
    return r;
}

}  // namespace

// Climbs from each component's own class through its bases, so asking for a base class finds a
// derived component. With several matches the first one in the object's component order wins.
rc::Component* componentByName(const rc::Object& object, std::string_view typeName) {
    for (auto& c : object.components()) {
        if (c->isDestroyed()) continue;
        for (const rc::TypeInfo* t = &c->typeInfo(); t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

namespace {

// One component of a vector or a colour: x, y, z of a vector; r, g, b, a of a colour.
bool memberOf(const rc::Value& v, std::string_view member, rc::Value& out) {
    if (auto p = v.as<rc::Vec3>()) {
        if (member == "x") return out = p->x, true;
        if (member == "y") return out = p->y, true;
        if (member == "z") return out = p->z, true;
    }
    if (auto c = v.as<rc::Color>()) {
        if (member == "r") return out = c->r, true;
        if (member == "g") return out = c->g, true;
        if (member == "b") return out = c->b, true;
        if (member == "a") return out = c->a, true;
    }
    return false;
}

}  // namespace

FieldRead readComponentField(const rc::Component& component, std::string_view field) {
    // "color.r", "size.y": read the field, then its member.
    if (const auto dot = field.find('.'); dot != std::string_view::npos) {
        // Everything before the first dot is read by this same method, so "list[2].x" reads
        // "list[2]" and then takes x. In "a.b.c" the member would be "b.c", which matches none and
        // gives the error below.
        FieldRead whole = readComponentField(component, field.substr(0, dot));
        if (!whole.error.empty()) return whole;
        FieldRead r;
        const std::string_view member = field.substr(dot + 1);
        if (!memberOf(whole.value, member, r.value))
            r.error = component.typeInfo().name + "." + std::string(field.substr(0, dot)) + " is " +
                      whole.value.toString() + ", which has no member '" + std::string(member) +
                      "' (vectors have x, y, z; colours r, g, b, a)";
        return r;
    }
    FieldRead r;
    std::string_view name = field;
    std::optional<size_t> index;
    if (auto open = field.find('['); open != std::string_view::npos) {
        size_t i = 0;
        // For "items[3]" the '[' is at 5 and the length is 8, which leaves one character, "3". The
        // test for ']' has to come first: for "a[" the length 2 - 1 - 2 would wrap around to a
        // huge unsigned number.
        if (field.back() != ']' ||
            !parseIndex(field.substr(open + 1, field.size() - open - 2), i)) {
            r.error = "bad index in " + std::string(field);
            return r;
        }
        index = i;
        name = field.substr(0, open);
    }
    // Answered by the component itself before the class's fields are searched, so it takes
    // precedence over a field of that name.
    if (name == "enabled") {
        r.value = component.enabled();
        return r;
    }
    const rc::FieldInfo* f = component.typeInfo().field(name);
    if (!f) {
        r.error = component.typeInfo().name + " has no field " + std::string(name);
        return r;
    }
    r.value = f->get(component);
    if (index) {
        auto list = r.value.as<rc::ValueList>();
        if (!list) {
            r.error = component.typeInfo().name + "." + std::string(name) + " is not a list";
            return r;
        }
        if (*index >= list->size()) {
            r.error = component.typeInfo().name + "." + std::string(name) + " has " +
                      std::to_string(list->size()) + " entries, no [" + std::to_string(*index) +
                      "]";
            return r;
        }
        // The entry belongs to the list that r.value holds, so it is copied out before r.value is
        // overwritten.
        rc::Value e = (*list)[*index];
        r.value = std::move(e);
    }
    return r;
}

// The resolver lives for this one call, so nothing is kept and scene-wide searches run each time.
// Callers that ask every frame should hold an ObjectPathResolver instead.
PathResult resolveObjectPath(const rc::Engine& engine, std::string_view path) {
    ObjectPathResolver once;
    return once.resolve(engine, path);
}

// The caches stay valid only for the same engine with both versions unchanged; any difference
// drops all three, as their pointers may no longer hold. onClick_ is kept, since it depends on
// classes and not on the scene.
void ObjectPathResolver::refresh(const rc::Engine& engine) {
    if (engine_ == &engine && seenVersion_ == engine.structureVersion() &&
        seenNames_ == engine.nameVersion())
        return;
    byType_.clear();
    atPath_.clear();
    clickable_.reset();
    engine_ = &engine;
    seenVersion_ = engine.structureVersion();
    seenNames_ = engine.nameVersion();
}

rc::Object* ObjectPathResolver::atPath(const rc::Engine& engine, std::string_view path) {
    refresh(engine);
    if (auto it = atPath_.find(path); it != atPath_.end()) return it->second;
    rc::Object* found = engine.findPath(path);
    if (found) atPath_.emplace(std::string(path), found);
    return found;
}

const rc::FieldInfo* ObjectPathResolver::onClickField(const rc::TypeInfo& type) {
    // Asked for every component of the scene after each change of structure: hashed.
    auto [it, fresh] = onClick_.try_emplace(&type, nullptr);
    if (fresh) it->second = type.field("onClick");
    return it->second;
}

// The reference returned points into the cache, so it must not be kept past a later call that may
// refresh it.
const std::vector<rc::Object*>& ObjectPathResolver::clickable(const rc::Engine& engine) {
    refresh(engine);
    if (!clickable_) {
        clickable_.emplace();
        forEachObject(engine, [&](rc::Object& o) {
            for (auto& c : o.components())
                if (onClickField(c->typeInfo())) {
                    clickable_->push_back(&o);
                    // Leaves only the visitor for this object, which keeps an object with two such
                    // components from being listed twice.
                    return;
                }
        });
    }
    return *clickable_;
}

// Goes through the bindings in the onClick lists of the object's live components until one
// matches. The target's class must have exactly the name `type`; unlike in componentByName, a base
// class's name does not match.
bool ObjectPathResolver::callsOnClick(const rc::Object& o, std::string_view type,
                                      std::string_view method, std::string_view args) {
    for (auto& c : o.components()) {
        const rc::FieldInfo* f = onClickField(c->typeInfo());
        if (!f || c->isDestroyed()) continue;
        rc::Value v = f->get(*c);
        auto list = v.as<rc::ValueList>();
        if (!list) continue;
        for (auto& e : *list) {
            auto b = e.as<rc::Binding>();
            if (!b || b->method != method) continue;
            rc::Component* t = b->target.get();
            if (!t || t->typeInfo().name != type) continue;
            // The arguments are joined with commas and no spaces, strings as they are and other
            // values through toString, so the strings a and b give "a,b". The caller's text must
            // match that exactly.
            std::string written;
            for (size_t i = 0; i < b->args.size(); ++i) {
                const rc::Value& a = b->args[i];
                const std::string* s = a.as<std::string>();
                written += (i ? "," : "") + (s ? *s : a.toString());
            }
            if (!args.empty() && written != args) continue;
            return true;
        }
    }
    return false;
}

rc::Component* ObjectPathResolver::onlyComponent(const rc::Engine& engine,
                                                 std::string_view typeName, std::string& error) {
    refresh(engine);
    auto it = byType_.find(typeName);
    // A failed search is stored along with its error, so asking again for a class that is absent
    // or ambiguous does not walk the scene until refresh clears the entry.
    if (it == byType_.end()) {
        Found f;
        f.component = searchOnlyComponent(engine, typeName, f.error);
        it = byType_.emplace(std::string(typeName), std::move(f)).first;
    }
    // On success `error` is left as the caller passed it, so the returned pointer is what tells
    // the two cases apart.
    if (!it->second.component) error = it->second.error;
    return it->second.component;
}

PathResult ObjectPathResolver::resolve(const rc::Engine& engine, std::string_view path) {
    // The head runs to the first '/' that is not the leading one and not inside (...); a
    // hierarchy path runs to its first /#K or // step.
    size_t cut = std::string_view::npos;
    // For "/A/B//Menu" the cut is at 4: the head is "/A/B" and the rest is "/Menu", whose empty
    // first step switches to component lookup below. The search for "//" starts at 1 to pass over
    // the leading slash. A pattern that is not found gives npos, the largest value, so min picks
    // the other one.
    if (path.starts_with("/")) {
        cut = std::min(path.find("/#"), path.find("//", 1));
    } else {
        // Counting brackets keeps a slash within a button's arguments in the head:
        // "button:Menu.Open(a/b)/Label" is cut before "Label".
        int depth = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            if (path[i] == '(') ++depth;
            if (path[i] == ')') --depth;
            if (path[i] == '/' && depth == 0) {
                cut = i;
                break;
            }
        }
    }
    PathResult r = resolveHead(engine, path.substr(0, cut), *this);
    if (!r.object || cut == std::string_view::npos) return r;
    std::string_view rest = path.substr(cut + 1);
    bool scope = false;  // the step follows "//": a component below, never a child name
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rc::Object* next = nullptr;
        bool typeFound = false;
        if (step.empty()) {
            // An empty step is only valid as the second slash of "//" with something after it. A
            // trailing '/' and a "///" both end here.
            if (scope || slash == std::string_view::npos)
                return {nullptr, "a component name must follow // in " + std::string(path)};
            scope = true;
            rest.remove_prefix(1);
            continue;
        }
        // After "//" the step is taken as a component class even if a child has that name.
        if (scope) {
            PathResult s = scopedComponent(*r.object, step, typeFound);
            if (!s.object) return s;
            next = s.object;
        } else if (step.starts_with("#")) {
            size_t k = 0;
            if (!parseIndex(step.substr(1), k))
                return {nullptr, "bad child index " + std::string(step)};
            next = r.object->child(k);
            if (!next)
                return {nullptr, r.object->path() + " has " +
                                     std::to_string(r.object->childCount()) + " children, no #" +
                                     std::to_string(k)};
        } else {
            // A child's name wins over a component class. The class is tried only when no child
            // matches, and if it exists below but cannot be resolved, its own error is returned
            // rather than "no child".
            next = r.object->findChild(step);
            if (!next) {
                // A step that is no child's name may name a component below: level:9/Manager.
                PathResult s = scopedComponent(*r.object, step, typeFound);
                if (!typeFound)
                    return {nullptr, r.object->path() + " has no child " + std::string(step) +
                                         " (nor a " + std::string(step.substr(0, step.find('.'))) +
                                         " below it)"};
                if (!s.object) return s;
                next = s.object;
            }
        }
        // "//" applies to one step only; the next one is read as a child name or index again.
        scope = false;
        r.object = next;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return r;
}

rc::Value parseScenarioValue(const std::string& word, bool quoted) {
    // Quotes keep a word as text, so "true" or "3" in quotes does not turn into a bool or a
    // number.
    if (quoted) return rc::Value(word);
    if (word == "true") return rc::Value(true);
    if (word == "false") return rc::Value(false);
    if (word == "null") return rc::Value();
    // Int is tried before float, and each must use up the whole word: "3" is an int, while "3.0"
    // and "-0.5" stop at the dot and become floats. An integer too large for int falls through to
    // float as well. A word like "+3" stays text, as from_chars takes no plus sign.
    int i = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), i);
    if (ec == std::errc() && p == word.data() + word.size()) return rc::Value(i);
    float f = 0;
    auto [pf, ecf] = std::from_chars(word.data(), word.data() + word.size(), f);
    if (ecf == std::errc() && pf == word.data() + word.size()) return rc::Value(f);
    return rc::Value(word);
}

bool compareValues(const rc::Value& found, std::string_view op, const rc::Value& expected,
                   std::string& error) {
    float a = 0, b = 0;
    // Bools are kept out even if they convert to float, so they are left with == and != in the
    // part below.
    const bool numbers = found.toFloat(a) && expected.toFloat(b) &&
                         found.kind() != rc::FieldKind::Bool &&
                         expected.kind() != rc::FieldKind::Bool;
    if (numbers) {
        // Compare ints exactly; a float on either side compares as float.
        auto fi = found.as<int>();
        auto ei = expected.as<int>();
        // Floats cannot hold every int: 16777217 and 16777216 would come out equal there. "~"
        // skips this branch because it needs the tolerance below.
        if (fi && ei && op != "~") {
            const int x = *fi, y = *ei;
            if (op == "==") return x == y;
            if (op == "!=") return x != y;
            if (op == "<") return x < y;
            if (op == "<=") return x <= y;
            if (op == ">") return x > y;
            if (op == ">=") return x >= y;
        }
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
        // The tolerance is absolute. From 128 upwards neighbouring floats are more than 1e-5
        // apart, so there "~" accepts only equal values.
        if (op == "~") return std::fabs(a - b) <= 1e-5f;
        error = "unknown comparison " + std::string(op);
        return false;
    }
    if (op != "==" && op != "!=") {
        error =
            "only == and != compare " + std::string(rc::fieldKindName(found.kind())) + " values";
        return false;
    }
    bool same;
    // A reference that points at nothing, or whose object is gone, equals null just as an empty
    // value does.
    if (expected.isNull()) {
        same = found.isNull() || (found.kind() == rc::FieldKind::ObjectRef && !objectOf(found)) ||
               (found.kind() == rc::FieldKind::ComponentRef && !objectOf(found));
    } else if (auto eb = expected.as<bool>()) {
        auto fb = found.as<bool>();
        same = fb && *fb == *eb;
    } else if (auto es = expected.as<std::string>()) {
        auto fs = found.as<std::string>();
        // An object reference compares with a hierarchy path.
        rc::Object* o = objectOf(found);
        // A vector or a colour compares with its printed form: "(1, 2, 3)", "rgba(1, 0, 0, 1)".
        const bool printed =
            (found.as<rc::Vec3>() || found.as<rc::Color>()) && found.toString() == *es;
        same = (fs && *fs == *es) || (o && o->path() == *es) || printed;
    } else {
        // Reached when the expected value is no null, bool or string and the two are not both
        // numbers; the printed forms decide.
        same = found.toString() == expected.toString();
    }
    // For an expected bool or string, a found value of an unsuitable kind leaves `same` false, so
    // "!=" holds and no error is set.
    return op == "==" ? same : !same;
}

}  // namespace app
