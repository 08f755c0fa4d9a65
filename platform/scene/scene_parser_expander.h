#pragma once
// The scene parser's workings, shared by its files: scene_parser_files.cpp (reading, the
// process's parsed-file cache and the prefetch), scene_parser_expand.cpp (objects,
// includes, repeats, prefabs and overrides) and scene_parser_values.cpp (components, field
// values, references and bindings). Only those files and scene_parser.cpp include this.

#include <yaml-cpp/yaml.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/kept_scenes.h"
#include "platform/scene/parse_pool.h"
#include "platform/scene/scene_numbers.h"
#include "platform/scene/scene_parser.h"

namespace rc::scene_parse {

constexpr int kMaxCopies = 10000;
// Objects built in one load, counting every copy, prefab part and aliased subtree: YAML
// aliases (*name) share a subtree without copying its text, so nested ones multiply.
constexpr long kMaxObjects = 20 * kMaxCopies;
const std::string kNoText;

/// How a node reads in a message: "nothing", "\"text\"", "a list" or "a map".
std::string describeNode(const YAML::Node& n);

/// An undefined node, for keys a map does not have.
const YAML::Node& missingNode();

/// `map[key]` as yaml-cpp finds it (the first entry whose key is that text), or an
/// undefined node; yaml-cpp's own lookup builds a stringstream for every missing key.
YAML::Node valueOf(const YAML::Node& map, std::string_view key);

/// The keys of an object item that expansion branches on, found in one pass over it
/// (first occurrence each, as lookups by key find them); undefined when absent. Held as
/// optionals: assigning to a YAML::Node writes through to the node it refers to.
class ObjectKeys {
public:
    explicit ObjectKeys(const YAML::Node& map) {
        for (const auto& entry : map) {
            if (!entry.first.IsScalar()) continue;
            if (std::optional<YAML::Node>* slot = slotFor(entry.first.Scalar()); slot && !*slot)
                slot->emplace(entry.second);
        }
    }
    const YAML::Node& include() const { return of(include_); }
    const YAML::Node& repeat() const { return of(repeat_); }
    const YAML::Node& name() const { return of(name_); }
    const YAML::Node& prefab() const { return of(prefab_); }
    const YAML::Node& overrides() const { return of(overrides_); }
    const YAML::Node& components() const { return of(components_); }
    const YAML::Node& children() const { return of(children_); }

private:
    static const YAML::Node& of(const std::optional<YAML::Node>& v) {
        return v ? *v : missingNode();
    }
    std::optional<YAML::Node>* slotFor(const std::string& key) {
        if (key == "name") return &name_;
        if (key == "components") return &components_;
        if (key == "children") return &children_;
        if (key == "prefab") return &prefab_;
        if (key == "repeat") return &repeat_;
        if (key == "include") return &include_;
        if (key == "overrides") return &overrides_;
        return nullptr;
    }
    std::optional<YAML::Node> include_, repeat_, name_, prefab_, overrides_, components_, children_;
};

/// Expands one scene file with its includes and prefabs into a tree of NodeDesc, reporting
/// every fault into the scene's errors.
class Expander {
public:
    Expander(const Registry& registry, const SceneLoadOptions& options, SceneDesc& scene,
             SceneErrors& errors, PreReadFiles* preRead)
        : registry_(registry),
          options_(options),
          scene_(scene),
          errors_(errors),
          preRead_(preRead) {
        scene_.scopeParents = {-1};
    }

    /// The texts of the scene's files in SceneDesc::files order, as they were read; empty if
    /// some file did not come through load() (the scene's own text given in memory).
    std::vector<std::string> takeTexts();
    /// The number of `path` in SceneDesc::files, added when new.
    uint32_t fileIndex(const std::string& path);

    /// Parses text as a YAML document; false (with the error reported) on a syntax fault.
    bool parse(std::string_view text, uint32_t file, YAML::Node& out);

    /// The root document of a file, read through the cache. Null when unreadable.
    const YAML::Node* load(const std::string& path, SourceLoc from, const std::string& objPath,
                           const std::string& what);

    /// Starts reading and parsing, side by side on worker threads, every file the document
    /// will include or instance, then the files those name, and so on: a scene's files are
    /// independent texts, and parsing them one after another was most of a scene load.
    /// Expansion goes on meanwhile and waits only for the file it needs next; while it
    /// waits, the names in files that have finished are followed at once, so a short chain
    /// of prefabs does not wait for the largest file of the scene. Files are read on this
    /// thread only. Expansion takes them in its own order (errors keep their order, files
    /// their numbers); a file named only where expansion never goes is simply not used.
    void prefetch(const YAML::Node& root, const std::string& rootPath);

    /// A scene or included file: a map with an `objects:` list.
    void expandSceneDoc(const YAML::Node& doc, uint32_t file, int scope,
                        const std::string& parentPath, std::vector<NodeDesc>& out);

    /// A list of object items, each expanded in turn.
    void expandList(const YAML::Node& list, uint32_t file, int scope, const std::string& parentPath,
                    std::vector<NodeDesc>& out);

    /// Whether expansion stops: the scene grew past the object cap. Past the error cap it
    /// goes on, counting the errors it no longer lists.
    bool full() const { return tooLarge_; }
    /// Errors found past kMaxSceneErrors, not listed.
    size_t unshown() const { return unshown_; }

    /// Where a node stands in `file` (1-based; 0 when yaml-cpp has no mark).
    SourceLoc locOf(uint32_t file, const YAML::Node& n) const;

    /// Reports a fault; past kMaxSceneErrors only counts it.
    void error(SourceLoc at, const std::string& objPath, const std::string& field,
               const std::string& message);

private:
    struct Cached {
        YAML::Node doc;
        bool ok = false;
    };

    /// A parse's result, made without touching the scene (it may run on a worker thread).
    struct ParseOutcome {
        YAML::Node doc;
        bool ok = false;
        bool known = false;  // taken from the process's parsed files
        int line = 0, column = 0;
        std::string message;
    };
    /// Parses text on any thread.
    static ParseOutcome parseText(const std::string& text);
    /// The process's parse of an unchanged file, else a fresh one.
    static ParseOutcome parseKnown(const std::string& path, const std::string& text);
    /// Takes a parse's document, or reports its syntax fault.
    bool report(const ParseOutcome& o, uint32_t file, YAML::Node& out);

    /// A file read ahead of expansion. A pool thread writes `outcome`; this thread reads it
    /// only once `done`, which it sets itself when the pool hands the file back.
    struct Prefetched {
        std::string text;
        std::string dir;
        std::optional<ParseOutcome> outcome;
        bool done = false;
    };

    /// Takes finished parses from the pool and follows their names until `until` holds or
    /// nothing is left running.
    template <class Until>
    void pumpPrefetch(Until until);

    /// Reads the files named in the documents of ready_ and hands their parses to the pool
    /// (or, parsed in an earlier load, follows their names in turn).
    void followReady();
    /// A file's text: read before expansion, through the options' reader, or from disk.
    std::optional<std::string> read(const std::string& path) const;

    /// The files a document names: includes (beside the naming file) and prefabs (in the
    /// prefab folder), through objects, a prefab's object and their children.
    void scanDoc(const YAML::Node& doc, const std::string& dir,
                 std::vector<std::string>& out) const;
    void scanItems(const YAML::Node& list, const std::string& dir,
                   std::vector<std::string>& out) const;
    void scanItem(const YAML::Node& item, const std::string& dir,
                  std::vector<std::string>& out) const;

    /// The folder of file number `file`, where its includes are.
    std::string dirOf(uint32_t file) const;
    /// A new anchor scope inside `parent` (one per prefab copy).
    int newScope(int parent);

    /// One item: an include, an object, or an object repeated.
    void expandItem(const YAML::Node& item, uint32_t file, int scope, const std::string& parentPath,
                    std::vector<NodeDesc>& out);

    /// Splices an included file's objects in where the item stands.
    void expandInclude(const YAML::Node& item, const YAML::Node& inc, uint32_t file, int scope,
                       const std::string& parentPath, std::vector<NodeDesc>& out);

    /// The offsets of a repeat's copies from {count, spacing} or {grid, spacing}.
    bool parseRepeat(const YAML::Node& r, uint32_t file, const std::string& parentPath,
                     std::vector<Vec3>& offsets);

    /// A finite number: ".nan" and ".inf" are numbers to YAML, but no field of a scene means
    /// them (a countdown of .nan never runs out, an infinite position breaks physics).
    static bool numberOf(const YAML::Node& n, float& out);
    /// A number YAML reads, but not a finite one.
    static bool nonFinite(const YAML::Node& n);
    /// [x, y, z] finite numbers.
    static bool vec3Of(const YAML::Node& v, Vec3& out);

    /// Every key of `map` known and once; each fault reported.
    bool checkKeys(const YAML::Node& map, uint32_t file, const std::string& objPath,
                   const std::set<std::string, std::less<>>& allowed, const char* what);

    /// Applies name/tag/active/transform/anchor keys shared by objects and overrides.
    bool applyCommon(const YAML::Node& map, uint32_t file, int scope, const std::string& objPath,
                     NodeDesc& node, bool takeName);

    /// Builds one object (a plain one or a prefab instance) with its subtree.
    bool buildNode(const YAML::Node& item, const ObjectKeys& keys, uint32_t file, int scope,
                   const std::string& parentPath, int copyIndex, const std::string* nameOverride,
                   NodeDesc& node);

    /// A prefab instance: the prefab's tree with the instance's keys and overrides.
    bool buildInstance(const YAML::Node& item, const ObjectKeys& keys, uint32_t file, int scope,
                       const std::string& parentPath, std::string name, NodeDesc& node);

    /// The `overrides:` map, relative path by path, onto the prefab's tree.
    bool applyOverrides(const YAML::Node& ov, uint32_t file, int scope, const std::string& objPath,
                        const std::string& prefab, NodeDesc& root);

    /// Fields of components the prefab's object has, by type name.
    bool overrideComponents(const YAML::Node& comps, uint32_t file, int scope,
                            const std::string& objPath, NodeDesc& node);

    /// A list of components, each {type: Name, field: value...}.
    bool parseComponents(const YAML::Node& comps, uint32_t file, int scope,
                         const std::string& objPath, std::vector<ComponentDesc>& out);

    /// A component's fields (and `enabled`), each against its reflected type.
    bool parseComponentBody(const YAML::Node& body, uint32_t file, int scope,
                            const std::string& objPath, ComponentDesc& desc, bool hasType);

    /// One field's value, a list element by element.
    bool parseField(const FieldInfo& info, const YAML::Node& v, uint32_t file, int scope,
                    const std::string& objPath, const std::string& fieldName, FieldDesc& out);

    /// One value of a field kind; references and bindings kept for resolution.
    bool parseElement(FieldKind kind, const YAML::Node& v, uint32_t file, int scope,
                      const std::string& objPath, const std::string& fieldName, FieldDesc& out,
                      Value& value);

    /// [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
    static bool colorOf(const YAML::Node& v, Color& c);
    /// Whether text is a reference: "/Path", "#anchor" or "./Child".
    static bool isRefText(const std::string& s);

    /// A reference field: text or {ref, component}.
    bool parseRef(const YAML::Node& v, uint32_t file, int scope, const std::string& objPath,
                  const std::string& fieldName, RefDesc& ref);

    /// A binding {target, component, method, args}.
    bool parseBinding(const YAML::Node& v, uint32_t file, int scope, const std::string& objPath,
                      const std::string& fieldName, BindingDesc& b);

    const Registry& registry_;
    const SceneLoadOptions& options_;
    SceneDesc& scene_;
    SceneErrors& errors_;
    std::map<std::string, Cached> cache_;
    std::map<std::string, Prefetched> prefetched_;
    std::set<std::string> seen_;                             // files prefetch has named
    std::vector<std::pair<YAML::Node, std::string>> ready_;  // docs whose names to follow
    std::optional<ParsePool> pool_;  // after prefetched_: joined first, its jobs write there
    PreReadFiles* preRead_;          // files read before expansion began; may be null
    std::map<std::string, std::string> texts_;  // every file load() read, by path
    std::vector<std::string> includeStack_;
    std::vector<std::string> prefabStack_;
    long objectsBuilt_ = 0;
    bool tooLarge_ = false;
    size_t unshown_ = 0;
    mutable long scanned_ = 0;  // items prefetch has looked at

public:
    /// The scene file itself heads the include chain, so including it back is a cycle.
    void pushRoot(const std::string& path) { includeStack_.push_back(path); }
};

}  // namespace rc::scene_parse
