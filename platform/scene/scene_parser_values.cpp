/*
 * Turns the YAML under an object's components into ComponentDesc and FieldDesc entries. Control
 * runs from the component list to a component's body, then to a field and to a single value, each
 * level passing down the file, the anchor scope and a growing field name for messages. Faults go
 * through error() and also come back as false. Lists and bodies carry on after a bad entry so that
 * one load reports many faults, while a single reference or binding stops at its first. Plain
 * values land in the field's value; references and bindings gather in separate lists on the same
 * field.
 */
#include "platform/scene/scene_parser_expander.h"

// Components and their fields: each value converted against its reflected type while the
// line of a wrong value is still at hand; references and bindings kept for resolution.

#include <cctype>
#include <cmath>
#include <string>

namespace rc::scene_parse {

// The result is written only on success, so a caller's default survives a failed read.
bool Expander::numberOf(const YAML::Node& n, float& out) {
    float v = 0;
    if (!scalarToFloat(n, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Plain text gives false here as well as in numberOf, so the two together tell ".inf" from "abc".
bool Expander::nonFinite(const YAML::Node& n) {
    float v = 0;
    return scalarToFloat(n, v) && !std::isfinite(v);
}

// Elements are written as they are read: [1, 2, abc] returns false with the first two already in
// out. Use out only when this returns true.
bool Expander::vec3Of(const YAML::Node& v, Vec3& out) {
    if (!v.IsSequence() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!numberOf(v[i], out[static_cast<int>(i)])) return false;
    return true;
}

// A false return does not mean out is empty: components that parsed are appended even when others
// in the list failed.
bool Expander::parseComponents(const YAML::Node& comps, uint32_t file, int scope,
                               const std::string& objPath, std::vector<ComponentDesc>& out) {
    if (!comps.IsSequence()) {
        error(locOf(file, comps), objPath, "components",
              "expected a list of components, found " + describeNode(comps));
        return false;
    }
    bool ok = true;
    for (const YAML::Node& c : comps) {
        if (!c.IsMap()) {
            error(locOf(file, c), objPath, "components",
                  "a component is a map with 'type:', found " + describeNode(c));
            ok = false;
            continue;
        }
        const YAML::Node typeNode = valueOf(c, "type");
        if (!typeNode.IsDefined() || !typeNode.IsScalar()) {
            error(locOf(file, c), objPath, "components", "a component needs a 'type'");
            ok = false;
            continue;
        }
        const TypeInfo* type = registry_.find(typeNode.Scalar());
        if (!type) {
            error(locOf(file, typeNode), objPath, typeNode.Scalar(),
                  "unknown component '" + typeNode.Scalar() + "'");
            ok = false;
            continue;
        }
        ComponentDesc desc;
        desc.type = type;
        desc.loc = locOf(file, c);
        // This body still holds its 'type' key, so hasType is true and the key is passed over
        // instead of being looked up as a field.
        if (parseComponentBody(c, file, scope, objPath, desc, true))
            out.push_back(std::move(desc));
        else
            ok = false;
    }
    return ok;
}

// Fills desc, whose type must already be set, since every key is looked up on it. The desc may
// arrive with fields in it; those the body does not name keep their values. With hasType false, a
// 'type' key is treated like any other field name.
bool Expander::parseComponentBody(const YAML::Node& body, uint32_t file, int scope,
                                  const std::string& objPath, ComponentDesc& desc, bool hasType) {
    bool ok = true;
    std::set<std::string> seen;
    for (const auto& entry : body) {
        // A key that is a list, a map or null reads as empty text, so two of them in one body
        // count as a repeat.
        const std::string& key = entry.first.IsScalar() ? entry.first.Scalar() : kNoText;
        const std::string fieldName = desc.type->name + "." + key;
        // The first occurrence wins and the repeat's value is not parsed. This stands before the
        // 'type' and 'enabled' branches so that repeats of those are reported too.
        if (!seen.insert(key).second) {
            error(locOf(file, entry.first), objPath, fieldName, "key appears twice");
            ok = false;
            continue;
        }
        if (key == "type" && hasType) continue;
        // 'enabled' is the component's own switch unless its type reflects a field of that name;
        // then the key falls through and is parsed as that field.
        if (key == "enabled" && !desc.type->field("enabled")) {
            if (!entry.second.IsScalar() ||
                !YAML::convert<bool>::decode(entry.second, desc.enabled)) {
                error(locOf(file, entry.second), objPath, fieldName,
                      "expected true or false, found " + describeNode(entry.second));
                ok = false;
            }
            continue;
        }
        const FieldInfo* info = desc.type->field(key);
        if (!info) {
            std::string names;
            for (auto& f : desc.type->fields) names += (names.empty() ? "" : ", ") + f.name;
            error(locOf(file, entry.first), objPath, fieldName,
                  desc.type->name + " has no field '" + key + "'" +
                      (names.empty() ? std::string(" (it has none)") : " (it has " + names + ")"));
            ok = false;
            continue;
        }
        FieldDesc field;
        field.info = info;
        field.loc = locOf(file, entry.second);
        // A faulty value is dropped whole, so a field already in desc keeps what it had.
        if (!parseField(*info, entry.second, file, scope, objPath, fieldName, field)) {
            ok = false;
            continue;
        }
        // Repeated keys were refused above, so a field found here came with the desc. It is
        // replaced entirely, with its references and bindings: a new list takes the place of the
        // old one and is not merged into it.
        if (FieldDesc* existing = desc.findField(info))
            *existing = std::move(field);
        else
            desc.fields.push_back(std::move(field));
    }
    return ok;
}

bool Expander::parseField(const FieldInfo& info, const YAML::Node& v, uint32_t file, int scope,
                          const std::string& objPath, const std::string& fieldName,
                          FieldDesc& out) {
    const FieldType& t = info.type;
    if (t.kind != FieldKind::List) {
        return parseElement(t.kind, v, file, scope, objPath, fieldName, out, out.plain);
    }
    // A key with nothing after it means an empty list, not a fault.
    if (v.IsNull()) {
        out.plain = ValueList{};
        return true;
    }
    if (!v.IsSequence()) {
        error(locOf(file, v), objPath, fieldName,
              "expected a list (" + t.describe() + "), found " + describeNode(v));
        return false;
    }
    ValueList values;
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        Value element;
        // The parse stands left of && so that it runs even after an earlier failure: with
        // integers, [1, x, y] reports both [1] and [2].
        ok = parseElement(t.element, v[i], file, scope, objPath,
                          fieldName + "[" + std::to_string(i) + "]", out, element) &&
             ok;
        // One value is added per element whatever its kind or outcome, which keeps positions in
        // step. Two references give two entries in out.refs and two default values here.
        values.push_back(std::move(element));
    }
    out.plain = std::move(values);
    return ok;
}

// Plain kinds write to value; references and bindings append to out and leave value as it was. For
// a field that is not a list, value is out.plain itself.
bool Expander::parseElement(FieldKind kind, const YAML::Node& v, uint32_t file, int scope,
                            const std::string& objPath, const std::string& fieldName,
                            FieldDesc& out, Value& value) {
    const SourceLoc at = locOf(file, v);
    // Returns false so that a case can report and fail in one statement.
    auto wrong = [&](const std::string& expected) {
        error(at, objPath, fieldName, "expected " + expected + ", found " + describeNode(v));
        return false;
    };
    switch (kind) {
        case FieldKind::Bool: {
            bool b = false;
            if (!v.IsScalar() || !YAML::convert<bool>::decode(v, b)) return wrong("true or false");
            value = b;
            return true;
        }
        case FieldKind::Int: {
            int i = 0;
            if (!scalarToInt(v, i)) return wrong("a whole number");
            value = i;
            return true;
        }
        case FieldKind::Float: {
            float f = 0;
            // Asked before numberOf, which refuses ".nan" too but would lead to the less exact
            // message "expected a number".
            if (nonFinite(v)) return wrong("a finite number");
            if (!numberOf(v, f)) return wrong("a number");
            value = f;
            return true;
        }
        // The scalar's text is taken as written, so 007 stays "007" and true becomes "true".
        case FieldKind::String:
            if (v.IsNull())
                value = std::string();
            else if (v.IsScalar())
                value = v.Scalar();
            else
                return wrong("text");
            return true;
        case FieldKind::Vector3: {
            Vec3 p;
            if (!vec3Of(v, p)) return wrong("[x, y, z] numbers");
            value = p;
            return true;
        }
        case FieldKind::Rgba: {
            Color c;
            if (!colorOf(v, c)) return wrong("a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
            value = c;
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            RefDesc ref;
            // parseRef has already reported its own fault, so wrong() is not used; parseBinding
            // below works the same way.
            if (!parseRef(v, file, scope, objPath, fieldName, ref)) return false;
            out.refs.push_back(std::move(ref));
            return true;
        }
        case FieldKind::Binding: {
            BindingDesc b;
            if (!parseBinding(v, file, scope, objPath, fieldName, b)) return false;
            out.bindings.push_back(std::move(b));
            return true;
        }
        // A list whose elements are themselves lists ends up here, as only one level is supported.
        case FieldKind::None:
        case FieldKind::List:
            break;
    }
    error(at, objPath, fieldName, "this field's type cannot be set from a scene");
    return false;
}

// c is set only on success, and alpha is 1 when not given. An unquoted #rrggbb starts a YAML
// comment, so it arrives as null and is refused.
bool Expander::colorOf(const YAML::Node& v, Color& c) {
    if (v.IsScalar()) {
        const std::string s = v.Scalar();
        // '#' plus three or four pairs of digits.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float ch[4] = {1, 1, 1, 1};
        // i steps over pairs, with the '#' skipped by i + 1. For "#ff8000", i = 0, 2, 4 reads
        // "ff", "80", "00" into channels 0, 1, 2 as 1, 128/255 (about 0.5) and 0; at i = 6 the
        // loop ends. Nine characters allow i = 6, which fills alpha.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const std::string byte = s.substr(i + 1, 2);
            // Both digits are checked first because std::stoi throws on "zz" and reads "4z" as 4.
            // The cast is needed because isxdigit is undefined for negative char values.
            if (!std::isxdigit(static_cast<unsigned char>(byte[0])) ||
                !std::isxdigit(static_cast<unsigned char>(byte[1])))
                return false;
            ch[i / 2] = static_cast<float>(std::stoi(byte, nullptr, 16)) / 255.0f;
        }
        c = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    // List channels are used as written, on the scale where 1 equals a hex pair of ff.
    if (!v.IsSequence() || (v.size() != 3 && v.size() != 4)) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i)
        if (!numberOf(v[i], ch[i])) return false;
    c = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// Only the first character decides; whether the path or anchor leads anywhere is not checked here.
bool Expander::isRefText(const std::string& s) {
    return !s.empty() && (s[0] == '/' || s[0] == '#' || s[0] == '.');
}

// Location and scope are recorded before anything else, so even an empty reference carries them.
bool Expander::parseRef(const YAML::Node& v, uint32_t file, int scope, const std::string& objPath,
                        const std::string& fieldName, RefDesc& ref) {
    ref.loc = locOf(file, v);
    ref.scope = scope;
    const char* form =
        "a reference: \"/Path/To/Object\", \"#anchor\", \"./Child\", or {ref: ..., "
        "component: Type}";
    // Null is a valid, unset reference: the target stays empty. A map without 'ref' is an error
    // instead.
    if (v.IsNull()) return true;
    if (v.IsScalar()) {
        if (!isRefText(v.Scalar())) {
            error(ref.loc, objPath, fieldName,
                  std::string("expected ") + form + ", found " + describeNode(v));
            return false;
        }
        ref.target = v.Scalar();
        return true;
    }
    if (!v.IsMap()) {
        error(ref.loc, objPath, fieldName,
              std::string("expected ") + form + ", found " + describeNode(v));
        return false;
    }
    for (const auto& entry : v) {
        const std::string& key = entry.first.Scalar();
        const YAML::Node& val = entry.second;
        if (key == "ref" && val.IsScalar() && isRefText(val.Scalar())) {
            ref.target = val.Scalar();
        } else if (key == "component" && val.IsScalar() && !val.Scalar().empty()) {
            ref.component = val.Scalar();
        } else if (key == "ref" || key == "component") {
            // Reached when the key is known but its value failed the tests above, such as a 'ref'
            // of "Door" with no leading '/', '#' or '.'.
            error(locOf(file, val), objPath, fieldName,
                  "'" + key + "' expects " +
                      (key == "ref" ? "a path or #anchor" : "a component type name") + ", found " +
                      describeNode(val));
            return false;
        } else {
            error(locOf(file, entry.first), objPath, fieldName,
                  "unknown key '" + key + "' in a reference (it takes ref, component)");
            return false;
        }
    }
    // Catches {} and a map giving only 'component'.
    if (ref.target.empty()) {
        error(ref.loc, objPath, fieldName, "a reference map needs 'ref'");
        return false;
    }
    return true;
}

bool Expander::parseBinding(const YAML::Node& v, uint32_t file, int scope,
                            const std::string& objPath, const std::string& fieldName,
                            BindingDesc& b) {
    b.loc = locOf(file, v);
    // The target starts with the binding's own position and takes the more exact one once its key
    // is read.
    b.target.loc = b.loc;
    b.target.scope = scope;
    // An empty binding is accepted with no target and no method, so code using bindings must
    // expect that.
    if (v.IsNull()) return true;
    if (!v.IsMap()) {
        error(b.loc, objPath, fieldName,
              "expected a binding {target: /Path, component: Type, method: Name, args: "
              "[...]}, found " +
                  describeNode(v));
        return false;
    }
    for (const auto& entry : v) {
        const std::string& key = entry.first.Scalar();
        const YAML::Node& val = entry.second;
        const SourceLoc at = locOf(file, val);
        if (key == "target") {
            if (!val.IsScalar() || !isRefText(val.Scalar())) {
                error(at, objPath, fieldName,
                      "'target' expects a path or #anchor, found " + describeNode(val));
                return false;
            }
            b.target.target = val.Scalar();
            b.target.loc = at;
        } else if (key == "component") {
            // 'component' is optional: the final check does not ask for it.
            if (!val.IsScalar()) {
                error(at, objPath, fieldName,
                      "'component' expects a type name, found " + describeNode(val));
                return false;
            }
            b.target.component = val.Scalar();
        } else if (key == "method") {
            if (!val.IsScalar() || val.Scalar().empty()) {
                error(at, objPath, fieldName,
                      "'method' expects a method name, found " + describeNode(val));
                return false;
            }
            b.method = val.Scalar();
        } else if (key == "args") {
            if (!val.IsSequence()) {
                error(at, objPath, fieldName,
                      "'args' expects a list of values, found " + describeNode(val));
                return false;
            }
            // Arguments stay as text, each with its own position; nothing here converts them to
            // the method's parameter types. A null argument is not a scalar and is refused.
            for (const YAML::Node& a : val) {
                if (!a.IsScalar()) {
                    error(locOf(file, a), objPath, fieldName,
                          "a binding argument is a number, true/false or text, found " +
                              describeNode(a));
                    return false;
                }
                b.args.push_back({a.Scalar(), locOf(file, a)});
            }
        } else {
            error(locOf(file, entry.first), objPath, fieldName,
                  "unknown key '" + key +
                      "' in a binding (it takes target, component, method, args)");
            return false;
        }
    }
    // Checked after the loop because keys may come in any order; {target: /Door} alone fails here
    // for want of a method.
    if (b.target.target.empty() || b.method.empty()) {
        error(b.loc, objPath, fieldName, "a binding needs 'target' and 'method'");
        return false;
    }
    return true;
}

}  // namespace rc::scene_parse
