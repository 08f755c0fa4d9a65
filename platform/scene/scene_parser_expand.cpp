/*
 * Turns parsed YAML into a tree of NodeDesc by recursive descent, with buildNode as the step that
 * plain objects, repeat copies and prefab roots all pass through. A document goes from
 * expandSceneDoc to expandList to expandItem, which splices an include, multiplies a repeat or
 * builds a single object, and children lead back to expandList. A prefab instance first builds the
 * prefab's root through buildNode, then lays its own keys, overrides, components and children over
 * the result, in that order. The methods share the error list, the object count, the anchor scopes
 * and two stacks of open includes and prefabs, which must be pushed and popped around the
 * expansion they guard.
 */
#include "platform/scene/scene_parser_expander.h"

// Objects, includes, repeats, prefab instances and their overrides. Errors are collected
// rather than thrown, so one load reports every fault it can find; a faulty subtree is
// skipped to avoid a cascade of follow-up messages.

#include <algorithm>
#include <filesystem>

namespace rc::scene_parse {

namespace {

// Keys checkKeys accepts on an object; a key missing here is rejected before applyCommon sees it.
// 'include' is absent because expandItem handles include items before buildNode runs this check.
// The set is sorted, so the list of keys in an error message comes out in alphabetical order.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",   "tag",        "active",   "position", "rotation",  "scale",
    "anchor", "components", "children", "prefab",   "overrides", "repeat"};
// An override edits an object that already exists, so 'prefab', 'overrides' and 'repeat' are left
// out, and 'remove' is accepted only here.
const std::set<std::string, std::less<>> kOverrideKeys = {
    "name",  "tag",    "active",     "position", "rotation",
    "scale", "anchor", "components", "children", "remove"};

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent + "/" + name;
}

// Puts the copy number in place of each "{i}": "Lamp{i}_{i}" with index 3 becomes "Lamp3_3". A
// negative index means the object is not a repeat copy, and the name is returned with its braces
// intact.
std::string substituteIndex(std::string name, int index) {
    if (index < 0) return name;
    const std::string token = "{i}";
    for (size_t at = name.find(token); at != std::string::npos; at = name.find(token, at))
        name.replace(at, token.size(), std::to_string(index));
    return name;
}

}  // namespace

// Words for the "found ..." part of error messages. The undefined and null test comes first, so a
// key written without a value reads as "nothing".
std::string describeNode(const YAML::Node& n) {
    if (!n.IsDefined() || n.IsNull()) return "nothing";
    if (n.IsScalar()) return "\"" + n.Scalar() + "\"";
    if (n.IsSequence()) return "a list";
    return "a map";
}

// One shared node of type Undefined, so that a lookup can report absence through IsDefined()
// instead of a null pointer. It is static, which keeps the returned reference valid after the
// call.
const YAML::Node& missingNode() {
    static const YAML::Node missing(YAML::NodeType::Undefined);
    return missing;
}

// Scans the map in order and returns the first entry whose key matches. A missing key and a node
// that is not a map give the same undefined result, so callers test IsDefined() before using it.
YAML::Node valueOf(const YAML::Node& map, std::string_view key) {
    if (map.IsMap())
        for (const auto& entry : map)
            if (entry.first.IsScalar() && entry.first.Scalar() == key) return entry.second;
    return missingNode();
}

// Serves both the top scene and included files. For an include, scope, parentPath and out are
// those of the place where the include stands, so its objects become siblings there and its
// anchors belong to the including scope.
void Expander::expandSceneDoc(const YAML::Node& doc, uint32_t file, int scope,
                              const std::string& parentPath, std::vector<NodeDesc>& out) {
    if (!doc.IsMap()) {
        error(locOf(file, doc), "", "",
              "a scene file is a map with an 'objects:' list, found " + describeNode(doc));
        return;
    }
    YAML::Node objects;
    for (const auto& entry : doc) {
        const std::string& key = entry.first.Scalar();
        if (key == "objects") {
            objects = entry.second;
        } else {
            // An unknown key is reported, but the loop goes on and the objects are still expanded,
            // so their faults show up in the same load.
            error(locOf(file, entry.first), "", "",
                  "unknown top-level key '" + key + "' (a scene file has 'objects:')");
        }
    }
    if (!objects.IsDefined()) {
        error(locOf(file, doc), "", "", "a scene file needs an 'objects:' list");
        return;
    }
    expandList(objects, file, scope, parentPath, out);
}

void Expander::expandList(const YAML::Node& list, uint32_t file, int scope,
                          const std::string& parentPath, std::vector<NodeDesc>& out) {
    // A key with nothing after it, such as a bare 'children:', is null in YAML and counts as an
    // empty list, not as an error.
    if (list.IsNull()) return;
    if (!list.IsSequence()) {
        error(locOf(file, list), parentPath, "",
              "expected a list of objects, found " + describeNode(list));
        return;
    }
    for (const YAML::Node& item : list) {
        if (full()) return;
        expandItem(item, file, scope, parentPath, out);
    }
}

SourceLoc Expander::locOf(uint32_t file, const YAML::Node& n) const {
    const YAML::Mark m = n.Mark();
    if (m.is_null()) return {file, 0, 0};
    return {file, m.line + 1, m.column + 1};
}

// The single way errors enter the list from this code. Past kMaxSceneErrors a message is only
// counted in unshown_, which parseImpl turns into one closing entry. Once full() holds, messages
// are neither stored nor counted.
void Expander::error(SourceLoc at, const std::string& objPath, const std::string& field,
                     const std::string& message) {
    if (full()) return;
    if (errors_.size() >= kMaxSceneErrors) {
        ++unshown_;
        return;
    }
    errors_.push_back({at.file < scene_.files.size() ? scene_.files[at.file] : "", at.line,
                       at.column, objPath, field, message});
}

std::string Expander::dirOf(uint32_t file) const {
    return std::filesystem::path(scene_.files[file]).parent_path().string();
}

// A scope is an index into scopeParents, and the value stored there is the enclosing scope. Scopes
// are only appended, so indices already written into anchors stay valid.
int Expander::newScope(int parent) {
    scene_.scopeParents.push_back(parent);
    return static_cast<int>(scene_.scopeParents.size() - 1);
}

void Expander::expandItem(const YAML::Node& item, uint32_t file, int scope,
                          const std::string& parentPath, std::vector<NodeDesc>& out) {
    if (!item.IsMap()) {
        error(locOf(file, item), parentPath, "",
              "an object is a map of keys (name, components, ...), found " + describeNode(item));
        return;
    }
    // The keys are gathered once here and handed on to buildNode, so repeat copies reuse them.
    const ObjectKeys keys(item);
    if (keys.include().IsDefined()) {
        expandInclude(item, keys.include(), file, scope, parentPath, out);
        return;
    }
    const YAML::Node& repeat = keys.repeat();
    if (!repeat.IsDefined()) {
        NodeDesc node;
        if (buildNode(item, keys, file, scope, parentPath, -1, nullptr, node))
            out.push_back(std::move(node));
        return;
    }
    std::vector<Vec3> offsets;
    // A faulty repeat drops the whole item: without valid offsets there is no telling how many
    // copies to build.
    if (!parseRepeat(repeat, file, parentPath, offsets)) return;
    // Builds the item from its YAML once per offset, numbering copies from 0 for "{i}".
    for (size_t i = 0; i < offsets.size() && !full(); ++i) {
        NodeDesc node;
        // Stops at the first copy that fails, since the others come from the same YAML and would
        // mostly repeat its errors.
        if (!buildNode(item, keys, file, scope, parentPath, static_cast<int>(i), nullptr, node))
            return;
        // The offset is added to the item's own position after the build: position [10, 0, 0] with
        // count 3 and spacing [2, 0, 0] gives x = 10, 12 and 14. For a prefab instance, this is
        // the position left after its own keys and overrides are applied.
        node.position += offsets[i];
        out.push_back(std::move(node));
    }
}

void Expander::expandInclude(const YAML::Node& item, const YAML::Node& inc, uint32_t file,
                             int scope, const std::string& parentPath, std::vector<NodeDesc>& out) {
    // Extra keys beside 'include' are errors, yet the file is still expanded so that its own
    // faults are reported too.
    for (const auto& entry : item) {
        if (entry.first.Scalar() != "include")
            error(locOf(file, entry.first), parentPath, "",
                  "an include item takes no other key than 'include' (found '" +
                      entry.first.Scalar() + "')");
    }
    if (!inc.IsScalar() || inc.Scalar().empty()) {
        error(locOf(file, inc), parentPath, "include",
              "expected a file path, found " + describeNode(inc));
        return;
    }
    // The path is relative to the file holding the include, so "../shared/lamps.yaml" inside
    // scenes/town/main.yaml becomes scenes/shared/lamps.yaml. Normalizing gives different
    // spellings of one path the same text, which the cycle test below compares.
    const std::string path =
        (std::filesystem::path(dirOf(file)) / inc.Scalar()).lexically_normal().string();
    // Only files still being expanded are on the stack, so including the same file twice side by
    // side is allowed, while a file that reaches itself again is a cycle.
    if (std::find(includeStack_.begin(), includeStack_.end(), path) != includeStack_.end()) {
        std::string chain;
        for (auto& p : includeStack_) chain += p + " -> ";
        error(locOf(file, inc), parentPath, "include", "include cycle: " + chain + path);
        return;
    }
    const YAML::Node* doc = load(path, locOf(file, inc), parentPath, "included");
    if (!doc) return;
    // The path must stay on the stack for the whole nested expansion, otherwise a file including
    // itself would recurse without being noticed.
    includeStack_.push_back(path);
    expandSceneDoc(*doc, fileIndex(path), scope, parentPath, out);
    includeStack_.pop_back();
}

// Converts a repeat block to one offset per copy, in the order of the copy index. It returns false
// after reporting the first fault, and offsets is filled only once the whole block has passed its
// checks.
bool Expander::parseRepeat(const YAML::Node& r, uint32_t file, const std::string& parentPath,
                           std::vector<Vec3>& offsets) {
    if (!r.IsMap()) {
        error(locOf(file, r), parentPath, "repeat",
              "expected {count: N, spacing: [x, y, z]} or {grid: [nx, ny, nz], spacing: "
              "[x, y, z]}, found " +
                  describeNode(r));
        return false;
    }
    // With 'count' only nx is set, and ny and nz stay at 1, so the copy limit below works for both
    // forms.
    int nx = 0, ny = 1, nz = 1;
    bool haveCount = false, haveGrid = false;
    // Spacing is optional; without it the copies all stand at the same position.
    Vec3 spacing{0, 0, 0};
    for (const auto& entry : r) {
        const std::string& key = entry.first.Scalar();
        const YAML::Node& v = entry.second;
        if (key == "count") {
            // Zero is accepted and yields no copies, so the item disappears without an error.
            if (!scalarToInt(v, nx) || nx < 0) {
                error(locOf(file, v), parentPath, "repeat.count",
                      "expected a whole number of copies, found " + describeNode(v));
                return false;
            }
            haveCount = true;
        } else if (key == "grid") {
            int n[3] = {0, 0, 0};
            bool okGrid = v.IsSequence() && v.size() == 3;
            for (size_t i = 0; okGrid && i < 3; ++i) okGrid = scalarToInt(v[i], n[i]) && n[i] >= 0;
            if (!okGrid) {
                error(locOf(file, v), parentPath, "repeat.grid",
                      "expected [nx, ny, nz] whole numbers, found " + describeNode(v));
                return false;
            }
            nx = n[0], ny = n[1], nz = n[2];
            haveGrid = true;
        } else if (key == "spacing") {
            if (!vec3Of(v, spacing)) {
                error(locOf(file, v), parentPath, "repeat.spacing",
                      "expected [x, y, z] numbers, found " + describeNode(v));
                return false;
            }
        } else {
            error(locOf(file, entry.first), parentPath, "repeat",
                  "unknown key '" + key + "' (repeat takes count or grid, and spacing)");
            return false;
        }
    }
    // Equal flags mean that both forms were given or neither was; exactly one is required.
    if (haveCount == haveGrid) {
        error(locOf(file, r), parentPath, "repeat",
              haveCount ? "repeat takes 'count' or 'grid', not both"
                        : "repeat needs 'count' or 'grid'");
        return false;
    }
    if (static_cast<long long>(nx) * ny * nz > kMaxCopies) {
        error(locOf(file, r), parentPath, "repeat",
              "more than " + std::to_string(kMaxCopies) + " copies");
        return false;
    }
    if (haveCount) {
        // A count steps along the whole spacing vector; a grid steps each axis by its own.
        for (int i = 0; i < nx; ++i) offsets.push_back(spacing * static_cast<float>(i));
        return true;
    }
    // x runs fastest, then y, then z, which fixes the number each copy gets. With grid [2, 1, 3]
    // and spacing [5, 0, 4], copy 3 is x = 1, y = 0, z = 1 and lands at (5, 0, 4).
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                offsets.push_back(Vec3(x * spacing.x, y * spacing.y, z * spacing.z));
    return true;
}

// Reports unknown and repeated keys across the whole map before returning. It must run before
// applyCommon, which passes over keys it does not know and would let the last of two equal keys
// win.
bool Expander::checkKeys(const YAML::Node& map, uint32_t file, const std::string& objPath,
                         const std::set<std::string, std::less<>>& allowed, const char* what) {
    bool ok = true;
    std::set<std::string> seen;
    for (const auto& entry : map) {
        const std::string& key = entry.first.IsScalar() ? entry.first.Scalar() : kNoText;
        if (!seen.insert(key).second) {
            error(locOf(file, entry.first), objPath, key, "key '" + key + "' appears twice");
            ok = false;
        } else if (!allowed.count(key)) {
            std::string list;
            for (auto& k : allowed) list += (list.empty() ? "" : ", ") + k;
            error(locOf(file, entry.first), objPath, key,
                  std::string("unknown key '") + key + "' (" + what + " takes " + list + ")");
            ok = false;
        }
    }
    return ok;
}

// Writes only the keys that are present, so values the node already has from a prefab survive when
// the instance or override leaves them out. Position, rotation and scale replace the earlier value
// rather than adding to it. Faults are reported per key and the rest are still read.
bool Expander::applyCommon(const YAML::Node& map, uint32_t file, int scope,
                           const std::string& objPath, NodeDesc& node, bool takeName) {
    bool ok = true;
    for (const auto& entry : map) {
        const std::string& key = entry.first.Scalar();
        const YAML::Node& v = entry.second;
        const SourceLoc at = locOf(file, v);
        // The name is only checked here; buildNode, buildInstance and applyOverrides store it,
        // since they may have to substitute an index or pick a fallback first.
        if (key == "name" && takeName) {
            if (!v.IsScalar() || v.Scalar().empty()) {
                error(at, objPath, "name", "expected a name, found " + describeNode(v));
                ok = false;
            }
        } else if (key == "tag") {
            if (!v.IsScalar() || v.Scalar().empty()) {
                error(at, objPath, "tag", "expected a tag, found " + describeNode(v));
                ok = false;
            } else {
                node.tag = v.Scalar();
            }
        } else if (key == "active") {
            if (!v.IsScalar() || !YAML::convert<bool>::decode(v, node.active)) {
                error(at, objPath, "active", "expected true or false, found " + describeNode(v));
                ok = false;
            }
        } else if (key == "position" || key == "rotation") {
            Vec3& target = key == "position" ? node.position : node.rotation;
            if (!vec3Of(v, target)) {
                error(at, objPath, key, "expected [x, y, z] numbers, found " + describeNode(v));
                ok = false;
            }
        } else if (key == "scale") {
            float s = 1;
            // A single number scales all three axes, so 'scale: 2' gives (2, 2, 2). The list form
            // is tried only when this fails.
            if (numberOf(v, s)) {
                node.scale = Vec3(s);
            } else if (!vec3Of(v, node.scale)) {
                error(at, objPath, "scale",
                      "expected a number or [x, y, z] numbers, found " + describeNode(v));
                ok = false;
            }
        } else if (key == "anchor") {
            if (!v.IsScalar() || v.Scalar().empty() || v.Scalar()[0] == '#') {
                error(at, objPath, "anchor",
                      "expected an anchor id without '#', found " + describeNode(v));
                ok = false;
            } else {
                // Anchors are appended, so an instance's anchor joins the one its prefab's root
                // declares, each recorded with the scope it was written in.
                node.anchors.push_back({v.Scalar(), scope, at});
            }
        }
    }
    return ok;
}

// Builds one object with everything below it and returns false when the caller must drop it. A
// nameOverride wins over the item's own name; buildInstance uses it to give the prefab's root the
// instance's name.
bool Expander::buildNode(const YAML::Node& item, const ObjectKeys& keys, uint32_t file, int scope,
                         const std::string& parentPath, int copyIndex,
                         const std::string* nameOverride, NodeDesc& node) {
    const YAML::Node& nameNode = keys.name();
    const YAML::Node& prefabNode = keys.prefab();
    std::string name;
    if (nameOverride)
        name = *nameOverride;
    else if (nameNode.IsDefined() && nameNode.IsScalar())
        name = substituteIndex(nameNode.Scalar(), copyIndex);
    // Error messages need a path before the name is known to be valid, so "?" stands in for a
    // missing one.
    const std::string provisional = joinPath(parentPath, name.empty() ? "?" : name);
    // Counts every build before doing any work, which bounds expansion through nested repeats and
    // aliases. A prefab instance passes here twice, once for itself and once for the prefab's
    // root, so it uses at least two of the allowance.
    if (++objectsBuilt_ > kMaxObjects) {
        if (!tooLarge_)
            error(locOf(file, item), provisional, "",
                  "the scene expands to more than " + std::to_string(kMaxObjects) +
                      " objects (counting repeats, prefab parts and YAML aliases)");
        tooLarge_ = true;
        return false;
    }
    if (!checkKeys(item, file, provisional, kObjectKeys, "an object")) return false;
    node.loc = locOf(file, item);

    // This branch comes before the check for a missing name because an instance may leave its name
    // to the prefab.
    if (prefabNode.IsDefined())
        return buildInstance(item, keys, file, scope, parentPath, name, node);
    if (name.empty()) {
        if (nameNode.IsDefined())
            error(locOf(file, nameNode), provisional, "name",
                  "expected a name, found " + describeNode(nameNode));
        else
            error(node.loc, provisional, "name", "an object needs a 'name'");
        return false;
    }
    if (const YAML::Node& ov = keys.overrides(); ov.IsDefined()) {
        error(locOf(file, ov), provisional, "overrides",
              "'overrides' applies to prefab instances only");
        return false;
    }
    node.name = name;
    const std::string path = joinPath(parentPath, name);
    bool ok = applyCommon(item, file, scope, path, node, true);
    // The call stands before "&& ok" so that components are still parsed, and their faults
    // reported, when an earlier key was bad.
    if (keys.components().IsDefined())
        ok = parseComponents(keys.components(), file, scope, path, node.components) && ok;
    // A faulty child does not fail its parent. It is left out of the children, and its recorded
    // error is what makes parseImpl refuse the scene.
    if (keys.children().IsDefined()) expandList(keys.children(), file, scope, path, node.children);
    return ok;
}

// The name is taken by value because an empty one is filled in from the prefab below. The prefab's
// root may be an instance of another prefab, in which case buildNode leads back here with the
// chosen name.
bool Expander::buildInstance(const YAML::Node& item, const ObjectKeys& keys, uint32_t file,
                             int scope, const std::string& parentPath, std::string name,
                             NodeDesc& node) {
    const YAML::Node& prefabNode = keys.prefab();
    const std::string shown = joinPath(parentPath, name.empty() ? "?" : name);
    if (!prefabNode.IsScalar() || prefabNode.Scalar().empty()) {
        error(locOf(file, prefabNode), shown, "prefab",
              "expected a prefab name, found " + describeNode(prefabNode));
        return false;
    }
    const std::string prefab = prefabNode.Scalar();
    // If Lamp contains Post and Post contains Lamp, the second Lamp is found on the stack and the
    // message shows the chain Lamp -> Post -> Lamp.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), prefab) != prefabStack_.end()) {
        std::string chain;
        for (auto& p : prefabStack_) chain += p + " -> ";
        error(locOf(file, prefabNode), shown, "prefab", "prefab cycle: " + chain + prefab);
        return false;
    }
    const std::string path =
        (std::filesystem::path(options_.prefabDir) / (prefab + ".yaml")).string();
    const YAML::Node* doc = load(path, locOf(file, prefabNode), shown, "prefab");
    if (!doc) return false;
    const uint32_t pfile = fileIndex(path);
    YAML::Node root;
    if (doc->IsMap()) {
        for (const auto& entry : *doc) {
            if (entry.first.Scalar() == "object")
                root = entry.second;
            else
                error(locOf(pfile, entry.first), "", "",
                      "unknown top-level key '" + entry.first.Scalar() +
                          "' (a prefab file has 'object:')");
        }
    }
    if (!root.IsDefined() || !root.IsMap()) {
        error(locOf(pfile, *doc), "", "", "a prefab file is a map with one 'object:'");
        return false;
    }
    const ObjectKeys rootKeys(root);
    // An instance yields exactly one node, so a repeating root has nowhere to put its copies; the
    // repeat belongs on the instance instead.
    if (rootKeys.repeat().IsDefined()) {
        error(locOf(pfile, rootKeys.repeat()), "", "repeat", "a prefab's root cannot repeat");
        return false;
    }
    // Falls back to the name of the prefab's root, then to the prefab's own name. The copy index
    // is not applied to this fallback, so unnamed repeat copies share one name.
    if (name.empty()) {
        const YAML::Node rootName = root["name"];
        name = rootName.IsScalar() ? rootName.Scalar() : prefab;
    }
    const std::string objPath = joinPath(parentPath, name);
    prefabStack_.push_back(prefab);
    // The new scope is a child of the instance's scope and is made afresh for this build, which
    // keeps equal anchor ids in two instances apart. The copy index is -1 because the name already
    // has its number.
    const bool built =
        buildNode(root, rootKeys, pfile, newScope(scope), parentPath, -1, &name, node);
    // Popped before the instance's own keys are read: a Lamp instance may list another Lamp under
    // its 'children', as that one is not part of the prefab itself.
    prefabStack_.pop_back();
    if (!built) return false;
    node.name = name;
    // The build left the location in the prefab file here; it is replaced so that the node points
    // to where the instance is written.
    node.loc = locOf(file, item);

    // The instance's own keys are written in the outer file, in the outer scope.
    bool ok = applyCommon(item, file, scope, objPath, node, true);
    // Overrides run after the instance's own keys, so an override of '.' wins over them, and
    // before the instance's components and children are read, so their paths cannot reach those.
    if (keys.overrides().IsDefined())
        ok = applyOverrides(keys.overrides(), file, scope, objPath, prefab, node) && ok;
    if (keys.components().IsDefined())
        ok = parseComponents(keys.components(), file, scope, objPath, node.components) && ok;
    if (keys.children().IsDefined())
        expandList(keys.children(), file, scope, objPath, node.children);
    return ok;
}

// Edits the built prefab tree in place, one entry at a time in file order, so an entry sees the
// effect of those before it. After 'Door' is renamed to 'Gate', a later entry must say
// 'Gate/Handle'. A faulty entry is skipped and the others still apply.
bool Expander::applyOverrides(const YAML::Node& ov, uint32_t file, int scope,
                              const std::string& objPath, const std::string& prefab,
                              NodeDesc& root) {
    if (!ov.IsMap()) {
        error(locOf(file, ov), objPath, "overrides",
              "expected a map of relative paths ('.' for the root), found " + describeNode(ov));
        return false;
    }
    bool ok = true;
    std::set<std::string> seen;
    for (const auto& entry : ov) {
        const std::string& rel = entry.first.IsScalar() ? entry.first.Scalar() : kNoText;
        // Repeats are found by the text of the path alone; 'Arm' and './Arm' count as different
        // entries and both apply, in order.
        if (!seen.insert(rel).second) {
            error(locOf(file, entry.first), objPath, "overrides",
                  "the override of '" + rel + "' appears twice");
            ok = false;
            continue;
        }
        const YAML::Node& body = entry.second;
        // A null parent after the walk means that the target is the instance's root, which is what
        // the remove and rename checks test.
        NodeDesc* parent = nullptr;
        NodeDesc* target = &root;
        std::string targetPath = objPath;
        std::string_view rest = rel;
        // Goes down one path part at a time: for 'Arm/Lamp' the target becomes Arm and then Lamp,
        // with Arm as parent. Empty parts and '.' are skipped, so 'Arm//Lamp' leads to the same
        // object. Among siblings of the same name, the first is taken.
        while (!rest.empty() && target) {
            const size_t slash = rest.find('/');
            const std::string part(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            parent = target;
            auto kid = std::find_if(target->children.begin(), target->children.end(),
                                    [&](const NodeDesc& k) { return k.name == part; });
            target = kid == target->children.end() ? nullptr : &*kid;
            targetPath += "/" + part;
        }
        if (!target) {
            error(locOf(file, entry.first), objPath, "overrides",
                  "the prefab " + prefab + " has no object '" + rel + "'");
            ok = false;
            continue;
        }
        if (!body.IsMap()) {
            error(locOf(file, body), targetPath, "overrides",
                  "expected a map of keys to override, found " + describeNode(body));
            ok = false;
            continue;
        }
        if (!checkKeys(body, file, targetPath, kOverrideKeys, "an override")) {
            ok = false;
            continue;
        }
        if (const YAML::Node rm = valueOf(body, "remove"); rm.IsDefined()) {
            bool remove = false;
            if (!rm.IsScalar() || !YAML::convert<bool>::decode(rm, remove)) {
                error(locOf(file, rm), targetPath, "remove",
                      "expected true or false, found " + describeNode(rm));
                ok = false;
                continue;
            }
            if (remove) {
                if (!parent) {
                    error(locOf(file, rm), targetPath, "remove",
                          "the prefab's root cannot be removed");
                    ok = false;
                    continue;
                }
                // Erasing by address removes just this object even if a sibling has the same name.
                // The target pointer is no longer usable afterwards, so the entry ends here and
                // its other keys are ignored.
                std::erase_if(parent->children, [&](const NodeDesc& k) { return &k == target; });
                continue;
            }
        }
        // The rename is done here because applyCommon only checks the name. Messages for the rest
        // of this entry keep the old path, which was built during the walk.
        if (const YAML::Node n = valueOf(body, "name"); n.IsDefined()) {
            if (!parent) {
                error(locOf(file, n), targetPath, "name",
                      "rename a prefab instance with its own 'name', not an override");
                ok = false;
                continue;
            }
            if (n.IsScalar()) target->name = n.Scalar();
        }
        ok = applyCommon(body, file, scope, targetPath, *target, parent != nullptr) && ok;
        if (const YAML::Node comps = valueOf(body, "components"); comps.IsDefined()) {
            // The form decides the meaning: a list gives new components, as on a plain object,
            // while a map changes fields of components the object already has.
            if (comps.IsSequence())
                ok = parseComponents(comps, file, scope, targetPath, target->components) && ok;
            else
                ok = overrideComponents(comps, file, scope, targetPath, *target) && ok;
        }
        if (const YAML::Node kids = valueOf(body, "children"); kids.IsDefined())
            expandList(kids, file, scope, targetPath, target->children);
    }
    return ok;
}

// Matches components by type name and changes them in place. When an object has two components of
// the same type, only the first can be reached this way, since naming the type twice is an error.
bool Expander::overrideComponents(const YAML::Node& comps, uint32_t file, int scope,
                                  const std::string& objPath, NodeDesc& node) {
    if (!comps.IsMap()) {
        error(locOf(file, comps), objPath, "components",
              "expected a map of component type to fields (or a list of new components), "
              "found " +
                  describeNode(comps));
        return false;
    }
    bool ok = true;
    std::set<std::string> seen;
    for (const auto& entry : comps) {
        const std::string& typeName = entry.first.Scalar();
        if (!seen.insert(typeName).second) {
            error(locOf(file, entry.first), objPath, typeName,
                  "the override of " + typeName + " appears twice");
            ok = false;
            continue;
        }
        auto found = std::find_if(node.components.begin(), node.components.end(),
                                  [&](const ComponentDesc& c) { return c.type->name == typeName; });
        if (found == node.components.end()) {
            error(locOf(file, entry.first), objPath, typeName,
                  "the prefab's object has no " + typeName +
                      " to override (add new components as a list under 'components:')");
            ok = false;
            continue;
        }
        if (!entry.second.IsMap()) {
            error(locOf(file, entry.second), objPath, typeName,
                  "expected a map of fields, found " + describeNode(entry.second));
            ok = false;
            continue;
        }
        ok = parseComponentBody(entry.second, file, scope, objPath, *found, false) && ok;
    }
    return ok;
}

}  // namespace rc::scene_parse
