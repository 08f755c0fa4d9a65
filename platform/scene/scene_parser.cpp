#include "platform/scene/scene_parser.h"

// Expansion builds a tree of NodeDesc from the YAML documents: includes are spliced where
// they stand, a prefab instance is the prefab's tree with the instance's keys and overrides
// laid over it, and a repeat builds its item once per copy (so each prefab copy gets its own
// anchor scope). Every field value is converted against its reflected type here, so the
// line of a wrong value is still at hand. The tree is then flattened (parents first) and
// handed to resolveSceneReferences.
//
// Errors are collected rather than thrown, so one load reports every fault it can find;
// a faulty subtree is skipped to avoid a cascade of follow-up messages.

#include <yaml-cpp/yaml.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/scene/kept_scenes.h"
#include "platform/scene/parse_pool.h"
#include "platform/scene/scene_numbers.h"
#include "platform/scene/scene_resolve.h"

namespace rc {

std::optional<std::string> readSceneFileFromDisk(const std::string& path) {
    // Every load reads each of its files again to see that a kept scene is still current,
    // so this is plain stdio reads into one string, not a copy through a string stream.
    // Only regular files are read, and no more than the cap: a device such as /dev/zero
    // never ends, and a file that grows while it is read stops at the cap too.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return std::nullopt;
    }
    std::string text;
    char chunk[16384];
    bool failed = false;
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        text.append(chunk, n);
        if (text.size() > kMaxSceneFileBytes) {
            failed = true;
            break;
        }
        if (n < sizeof chunk) {
            failed = std::ferror(f) != 0;
            break;
        }
    }
    std::fclose(f);
    if (failed) return std::nullopt;
    return text;
}

std::string sceneFileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (static_cast<unsigned long long>(st.st_size) > kMaxSceneFileBytes)
        return "it is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MB";
    return "";
}

namespace {

constexpr size_t kMaxErrors = 200;

/// Files parsed earlier in this process, by path, with the text they were parsed from.
/// Loading a scene again (a restart, the next mission, back to the menu) reads its files
/// but skips the YAML parse of every file whose text is unchanged — the parse is most of
/// a load. Only good parses are kept, so a file with a fault reports it on every load.
/// Expansion reads documents through const nodes only, so sharing them is safe.
class ParsedFileCache {
public:
    std::optional<YAML::Node> find(const std::string& path, const std::string& text) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(path);
        if (it == files_.end() || it->second.text != text) return std::nullopt;
        return it->second.doc;
    }
    void store(const std::string& path, std::string text, const YAML::Node& doc) {
        std::lock_guard lock(mutex_);
        files_[path] = Entry{std::move(text), doc};
    }

private:
    struct Entry {
        std::string text;
        YAML::Node doc;
    };
    std::mutex mutex_;
    std::map<std::string, Entry> files_;
};

ParsedFileCache& parsedFiles() {
    static ParsedFileCache cache;
    return cache;
}
constexpr int kMaxCopies = 10000;
// Objects built in one load, counting every copy, prefab part and aliased subtree: YAML
// aliases (*name) share a subtree without copying its text, so nested ones multiply.
constexpr long kMaxObjects = 20 * kMaxCopies;
const std::string kNoText;

const std::set<std::string, std::less<>> kObjectKeys = {
    "name",   "tag",        "active",   "position", "rotation",  "scale",
    "anchor", "components", "children", "prefab",   "overrides", "repeat"};
const std::set<std::string, std::less<>> kOverrideKeys = {
    "name",  "tag",    "active",     "position", "rotation",
    "scale", "anchor", "components", "children", "remove"};

std::string describeNode(const YAML::Node& n) {
    if (!n.IsDefined() || n.IsNull()) return "nothing";
    if (n.IsScalar()) return "\"" + n.Scalar() + "\"";
    if (n.IsSequence()) return "a list";
    return "a map";
}

/// An undefined node, for keys a map does not have.
const YAML::Node& missingNode() {
    static const YAML::Node missing(YAML::NodeType::Undefined);
    return missing;
}

/// `map[key]` as yaml-cpp finds it (the first entry whose key is that text), or an
/// undefined node; yaml-cpp's own lookup builds a stringstream for every missing key.
YAML::Node valueOf(const YAML::Node& map, std::string_view key) {
    if (map.IsMap())
        for (const auto& entry : map)
            if (entry.first.IsScalar() && entry.first.Scalar() == key) return entry.second;
    return missingNode();
}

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

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent + "/" + name;
}

std::string substituteIndex(std::string name, int index) {
    if (index < 0) return name;
    const std::string token = "{i}";
    for (size_t at = name.find(token); at != std::string::npos; at = name.find(token, at))
        name.replace(at, token.size(), std::to_string(index));
    return name;
}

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
    std::vector<std::string> takeTexts() {
        std::vector<std::string> out;
        out.reserve(scene_.files.size());
        for (const std::string& path : scene_.files) {
            auto it = texts_.find(path);
            if (it == texts_.end()) return {};
            out.push_back(std::move(it->second));
        }
        return out;
    }

    uint32_t fileIndex(const std::string& path) {
        auto it = std::find(scene_.files.begin(), scene_.files.end(), path);
        if (it != scene_.files.end()) return static_cast<uint32_t>(it - scene_.files.begin());
        scene_.files.push_back(path);
        return static_cast<uint32_t>(scene_.files.size() - 1);
    }

    /// Parses text as a YAML document; false (with the error reported) on a syntax fault.
    bool parse(std::string_view text, uint32_t file, YAML::Node& out) {
        return report(parseText(std::string(text)), file, out);
    }

    /// The root document of a file, read through the cache. Null when unreadable.
    const YAML::Node* load(const std::string& path, SourceLoc from, const std::string& objPath,
                           const std::string& what) {
        if (auto it = cache_.find(path); it != cache_.end())
            return it->second.ok ? &it->second.doc : nullptr;
        Cached& c = cache_[path];
        std::optional<std::string> text;
        std::optional<ParseOutcome> parsed;
        if (auto p = prefetched_.find(path); p != prefetched_.end()) {
            const Prefetched& f = p->second;
            pumpPrefetch([&f] { return f.done; });
            parsed = std::move(p->second.outcome);  // empty if its parse could not run
            text = std::move(p->second.text);
            prefetched_.erase(p);
        } else {
            text = read(path);
        }
        if (!text) {
            const std::string why = sceneFileProblem(path);
            error(from, objPath, "",
                  "cannot read " + what + " file '" + path + "'" +
                      (why.empty() ? "" : " (" + why + ")"));
            return nullptr;
        }
        const uint32_t file = fileIndex(path);
        texts_[path] = *text;
        if (!parsed) parsed = parseKnown(path, *text);
        c.ok = report(*parsed, file, c.doc);
        if (c.ok && !parsed->known) parsedFiles().store(path, std::move(*text), c.doc);
        return c.ok ? &c.doc : nullptr;
    }

    /// Starts reading and parsing, side by side on worker threads, every file the document
    /// will include or instance, then the files those name, and so on: a scene's files are
    /// independent texts, and parsing them one after another was most of a scene load.
    /// Expansion goes on meanwhile and waits only for the file it needs next; while it
    /// waits, the names in files that have finished are followed at once, so a short chain
    /// of prefabs does not wait for the largest file of the scene. Files are read on this
    /// thread only. Expansion takes them in its own order (errors keep their order, files
    /// their numbers); a file named only where expansion never goes is simply not used.
    void prefetch(const YAML::Node& root, const std::string& rootPath) {
        seen_ = {rootPath};
        pool_.emplace(ParsePool::defaultThreads());
        ready_.emplace_back(root, std::filesystem::path(rootPath).parent_path().string());
        followReady();
    }

    /// A scene or included file: a map with an `objects:` list.
    void expandSceneDoc(const YAML::Node& doc, uint32_t file, int scope,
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

    void expandList(const YAML::Node& list, uint32_t file, int scope, const std::string& parentPath,
                    std::vector<NodeDesc>& out) {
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

    bool full() const { return errors_.size() >= kMaxErrors || tooLarge_; }

    SourceLoc locOf(uint32_t file, const YAML::Node& n) const {
        const YAML::Mark m = n.Mark();
        if (m.is_null()) return {file, 0, 0};
        return {file, m.line + 1, m.column + 1};
    }

    void error(SourceLoc at, const std::string& objPath, const std::string& field,
               const std::string& message) {
        if (full()) return;
        errors_.push_back({at.file < scene_.files.size() ? scene_.files[at.file] : "", at.line,
                           at.column, objPath, field, message});
    }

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
    static ParseOutcome parseText(const std::string& text) {
        ParseOutcome o;
        try {
            o.doc = YAML::Load(text);
            o.ok = true;
        } catch (const YAML::Exception& e) {
            o.line = e.mark.is_null() ? 0 : e.mark.line + 1;
            o.column = e.mark.is_null() ? 0 : e.mark.column + 1;
            o.message = e.msg;
        }
        return o;
    }
    static ParseOutcome parseKnown(const std::string& path, const std::string& text) {
        if (std::optional<YAML::Node> known = parsedFiles().find(path, text))
            return ParseOutcome{*known, true, true, 0, 0, ""};
        return parseText(text);
    }
    bool report(const ParseOutcome& o, uint32_t file, YAML::Node& out) {
        if (!o.ok) {
            error(SourceLoc{file, o.line, o.column}, "", "", "malformed YAML: " + o.message);
            return false;
        }
        out = o.doc;
        return true;
    }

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
    void pumpPrefetch(Until until) {
        while (pool_ && !until()) {
            auto* finished = static_cast<Prefetched*>(pool_->next());
            if (!finished) return;
            finished->done = true;
            if (finished->outcome && finished->outcome->ok)
                ready_.emplace_back(finished->outcome->doc, finished->dir);
            followReady();
        }
    }

    /// Reads the files named in the documents of ready_ and hands their parses to the pool
    /// (or, parsed in an earlier load, follows their names in turn).
    void followReady() {
        while (!ready_.empty()) {
            auto [doc, dir] = std::move(ready_.back());
            ready_.pop_back();
            std::vector<std::string> named;
            scanDoc(doc, dir, named);
            for (const std::string& path : named) {
                if (!seen_.insert(path).second || cache_.count(path)) continue;
                std::optional<std::string> text = read(path);
                if (!text) continue;  // load() reports it if expansion needs it
                Prefetched& f = prefetched_[path];
                f.text = std::move(*text);
                f.dir = std::filesystem::path(path).parent_path().string();
                if (std::optional<YAML::Node> known = parsedFiles().find(path, f.text)) {
                    f.outcome = ParseOutcome{*known, true, true, 0, 0, ""};
                    f.done = true;
                    ready_.emplace_back(*known, f.dir);
                    continue;
                }
                Prefetched* job = &f;  // map nodes stay put
                pool_->submit(
                    [job] {
                        try {
                            job->outcome = parseText(job->text);
                        } catch (...) {
                            job->outcome.reset();  // load() parses it again and reports
                        }
                    },
                    f.text.size(), job);
            }
        }
    }

    std::optional<std::string> read(const std::string& path) const {
        if (preRead_) {
            if (auto it = preRead_->find(path); it != preRead_->end()) {
                std::optional<std::string> text = std::move(it->second);
                preRead_->erase(it);
                return text;
            }
        }
        return options_.reader ? options_.reader(path) : readSceneFileFromDisk(path);
    }

    /// The files a document names: includes (beside the naming file) and prefabs (in the
    /// prefab folder), through objects, a prefab's object and their children.
    void scanDoc(const YAML::Node& doc, const std::string& dir,
                 std::vector<std::string>& out) const {
        if (!doc.IsMap()) return;
        scanItems(valueOf(doc, "objects"), dir, out);
        if (const YAML::Node object = valueOf(doc, "object"); object.IsDefined() && object.IsMap())
            scanItem(object, dir, out);
    }
    void scanItems(const YAML::Node& list, const std::string& dir,
                   std::vector<std::string>& out) const {
        if (!list.IsDefined() || !list.IsSequence()) return;
        for (const YAML::Node& item : list)
            if (item.IsMap()) scanItem(item, dir, out);
    }
    void scanItem(const YAML::Node& item, const std::string& dir,
                  std::vector<std::string>& out) const {
        // Aliased subtrees are walked once per use; expansion reports a scene that large.
        if (++scanned_ > kMaxObjects) return;
        const ObjectKeys keys(item);
        const YAML::Node& inc = keys.include();
        if (inc.IsScalar() && !inc.Scalar().empty())
            out.push_back((std::filesystem::path(dir) / inc.Scalar()).lexically_normal().string());
        const YAML::Node& pf = keys.prefab();
        if (pf.IsScalar() && !pf.Scalar().empty())
            out.push_back(
                (std::filesystem::path(options_.prefabDir) / (pf.Scalar() + ".yaml")).string());
        scanItems(keys.children(), dir, out);
    }

    std::string dirOf(uint32_t file) const {
        return std::filesystem::path(scene_.files[file]).parent_path().string();
    }

    int newScope(int parent) {
        scene_.scopeParents.push_back(parent);
        return static_cast<int>(scene_.scopeParents.size() - 1);
    }

    void expandItem(const YAML::Node& item, uint32_t file, int scope, const std::string& parentPath,
                    std::vector<NodeDesc>& out) {
        if (!item.IsMap()) {
            error(
                locOf(file, item), parentPath, "",
                "an object is a map of keys (name, components, ...), found " + describeNode(item));
            return;
        }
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
        if (!parseRepeat(repeat, file, parentPath, offsets)) return;
        for (size_t i = 0; i < offsets.size() && !full(); ++i) {
            NodeDesc node;
            if (!buildNode(item, keys, file, scope, parentPath, static_cast<int>(i), nullptr, node))
                return;
            node.position += offsets[i];
            out.push_back(std::move(node));
        }
    }

    void expandInclude(const YAML::Node& item, const YAML::Node& inc, uint32_t file, int scope,
                       const std::string& parentPath, std::vector<NodeDesc>& out) {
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
        const std::string path =
            (std::filesystem::path(dirOf(file)) / inc.Scalar()).lexically_normal().string();
        if (std::find(includeStack_.begin(), includeStack_.end(), path) != includeStack_.end()) {
            std::string chain;
            for (auto& p : includeStack_) chain += p + " -> ";
            error(locOf(file, inc), parentPath, "include", "include cycle: " + chain + path);
            return;
        }
        const YAML::Node* doc = load(path, locOf(file, inc), parentPath, "included");
        if (!doc) return;
        includeStack_.push_back(path);
        expandSceneDoc(*doc, fileIndex(path), scope, parentPath, out);
        includeStack_.pop_back();
    }

    bool parseRepeat(const YAML::Node& r, uint32_t file, const std::string& parentPath,
                     std::vector<Vec3>& offsets) {
        if (!r.IsMap()) {
            error(locOf(file, r), parentPath, "repeat",
                  "expected {count: N, spacing: [x, y, z]} or {grid: [nx, ny, nz], spacing: "
                  "[x, y, z]}, found " +
                      describeNode(r));
            return false;
        }
        int nx = 0, ny = 1, nz = 1;
        bool haveCount = false, haveGrid = false;
        Vec3 spacing{0, 0, 0};
        for (const auto& entry : r) {
            const std::string& key = entry.first.Scalar();
            const YAML::Node& v = entry.second;
            if (key == "count") {
                if (!scalarToInt(v, nx) || nx < 0) {
                    error(locOf(file, v), parentPath, "repeat.count",
                          "expected a whole number of copies, found " + describeNode(v));
                    return false;
                }
                haveCount = true;
            } else if (key == "grid") {
                int n[3] = {0, 0, 0};
                bool okGrid = v.IsSequence() && v.size() == 3;
                for (size_t i = 0; okGrid && i < 3; ++i)
                    okGrid = scalarToInt(v[i], n[i]) && n[i] >= 0;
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
        for (int z = 0; z < nz; ++z)
            for (int y = 0; y < ny; ++y)
                for (int x = 0; x < nx; ++x)
                    offsets.push_back(Vec3(x * spacing.x, y * spacing.y, z * spacing.z));
        return true;
    }

    /// A finite number: ".nan" and ".inf" are numbers to YAML, but no field of a scene means
    /// them (a countdown of .nan never runs out, an infinite position breaks physics).
    static bool numberOf(const YAML::Node& n, float& out) {
        float v = 0;
        if (!scalarToFloat(n, v) || !std::isfinite(v)) return false;
        out = v;
        return true;
    }
    static bool nonFinite(const YAML::Node& n) {
        float v = 0;
        return scalarToFloat(n, v) && !std::isfinite(v);
    }

    static bool vec3Of(const YAML::Node& v, Vec3& out) {
        if (!v.IsSequence() || v.size() != 3) return false;
        for (size_t i = 0; i < 3; ++i)
            if (!numberOf(v[i], out[static_cast<int>(i)])) return false;
        return true;
    }

    bool checkKeys(const YAML::Node& map, uint32_t file, const std::string& objPath,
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

    /// Applies name/tag/active/transform/anchor keys shared by objects and overrides.
    bool applyCommon(const YAML::Node& map, uint32_t file, int scope, const std::string& objPath,
                     NodeDesc& node, bool takeName) {
        bool ok = true;
        for (const auto& entry : map) {
            const std::string& key = entry.first.Scalar();
            const YAML::Node& v = entry.second;
            const SourceLoc at = locOf(file, v);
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
                    error(at, objPath, "active",
                          "expected true or false, found " + describeNode(v));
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
                    node.anchors.push_back({v.Scalar(), scope, at});
                }
            }
        }
        return ok;
    }

    /// Builds one object (a plain one or a prefab instance) with its subtree.
    bool buildNode(const YAML::Node& item, const ObjectKeys& keys, uint32_t file, int scope,
                   const std::string& parentPath, int copyIndex, const std::string* nameOverride,
                   NodeDesc& node) {
        const YAML::Node& nameNode = keys.name();
        const YAML::Node& prefabNode = keys.prefab();
        std::string name;
        if (nameOverride)
            name = *nameOverride;
        else if (nameNode.IsDefined() && nameNode.IsScalar())
            name = substituteIndex(nameNode.Scalar(), copyIndex);
        const std::string provisional = joinPath(parentPath, name.empty() ? "?" : name);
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
        if (keys.components().IsDefined())
            ok = parseComponents(keys.components(), file, scope, path, node.components) && ok;
        if (keys.children().IsDefined())
            expandList(keys.children(), file, scope, path, node.children);
        return ok;
    }

    bool buildInstance(const YAML::Node& item, const ObjectKeys& keys, uint32_t file, int scope,
                       const std::string& parentPath, std::string name, NodeDesc& node) {
        const YAML::Node& prefabNode = keys.prefab();
        const std::string shown = joinPath(parentPath, name.empty() ? "?" : name);
        if (!prefabNode.IsScalar() || prefabNode.Scalar().empty()) {
            error(locOf(file, prefabNode), shown, "prefab",
                  "expected a prefab name, found " + describeNode(prefabNode));
            return false;
        }
        const std::string prefab = prefabNode.Scalar();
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
        if (rootKeys.repeat().IsDefined()) {
            error(locOf(pfile, rootKeys.repeat()), "", "repeat", "a prefab's root cannot repeat");
            return false;
        }
        if (name.empty()) {
            const YAML::Node rootName = root["name"];
            name = rootName.IsScalar() ? rootName.Scalar() : prefab;
        }
        const std::string objPath = joinPath(parentPath, name);
        prefabStack_.push_back(prefab);
        const bool built =
            buildNode(root, rootKeys, pfile, newScope(scope), parentPath, -1, &name, node);
        prefabStack_.pop_back();
        if (!built) return false;
        node.name = name;
        node.loc = locOf(file, item);

        // The instance's own keys are written in the outer file, in the outer scope.
        bool ok = applyCommon(item, file, scope, objPath, node, true);
        if (keys.overrides().IsDefined())
            ok = applyOverrides(keys.overrides(), file, scope, objPath, prefab, node) && ok;
        if (keys.components().IsDefined())
            ok = parseComponents(keys.components(), file, scope, objPath, node.components) && ok;
        if (keys.children().IsDefined())
            expandList(keys.children(), file, scope, objPath, node.children);
        return ok;
    }

    bool applyOverrides(const YAML::Node& ov, uint32_t file, int scope, const std::string& objPath,
                        const std::string& prefab, NodeDesc& root) {
        if (!ov.IsMap()) {
            error(locOf(file, ov), objPath, "overrides",
                  "expected a map of relative paths ('.' for the root), found " + describeNode(ov));
            return false;
        }
        bool ok = true;
        std::set<std::string> seen;
        for (const auto& entry : ov) {
            const std::string& rel = entry.first.IsScalar() ? entry.first.Scalar() : kNoText;
            if (!seen.insert(rel).second) {
                error(locOf(file, entry.first), objPath, "overrides",
                      "the override of '" + rel + "' appears twice");
                ok = false;
                continue;
            }
            const YAML::Node& body = entry.second;
            NodeDesc* parent = nullptr;
            NodeDesc* target = &root;
            std::string targetPath = objPath;
            std::string_view rest = rel;
            while (!rest.empty() && target) {
                const size_t slash = rest.find('/');
                const std::string part(rest.substr(0, slash));
                rest =
                    slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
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
                    std::erase_if(parent->children,
                                  [&](const NodeDesc& k) { return &k == target; });
                    continue;
                }
            }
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

    bool overrideComponents(const YAML::Node& comps, uint32_t file, int scope,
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
            auto found =
                std::find_if(node.components.begin(), node.components.end(),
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

    bool parseComponents(const YAML::Node& comps, uint32_t file, int scope,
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
            if (parseComponentBody(c, file, scope, objPath, desc, true))
                out.push_back(std::move(desc));
            else
                ok = false;
        }
        return ok;
    }

    bool parseComponentBody(const YAML::Node& body, uint32_t file, int scope,
                            const std::string& objPath, ComponentDesc& desc, bool hasType) {
        bool ok = true;
        std::set<std::string> seen;
        for (const auto& entry : body) {
            const std::string& key = entry.first.IsScalar() ? entry.first.Scalar() : kNoText;
            const std::string fieldName = desc.type->name + "." + key;
            if (!seen.insert(key).second) {
                error(locOf(file, entry.first), objPath, fieldName, "key appears twice");
                ok = false;
                continue;
            }
            if (key == "type" && hasType) continue;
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
                          (names.empty() ? std::string(" (it has none)")
                                         : " (it has " + names + ")"));
                ok = false;
                continue;
            }
            FieldDesc field;
            field.info = info;
            field.loc = locOf(file, entry.second);
            if (!parseField(*info, entry.second, file, scope, objPath, fieldName, field)) {
                ok = false;
                continue;
            }
            if (FieldDesc* existing = desc.findField(info))
                *existing = std::move(field);
            else
                desc.fields.push_back(std::move(field));
        }
        return ok;
    }

    bool parseField(const FieldInfo& info, const YAML::Node& v, uint32_t file, int scope,
                    const std::string& objPath, const std::string& fieldName, FieldDesc& out) {
        const FieldType& t = info.type;
        if (t.kind != FieldKind::List) {
            return parseElement(t.kind, v, file, scope, objPath, fieldName, out, out.plain);
        }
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
            ok = parseElement(t.element, v[i], file, scope, objPath,
                              fieldName + "[" + std::to_string(i) + "]", out, element) &&
                 ok;
            values.push_back(std::move(element));
        }
        out.plain = std::move(values);
        return ok;
    }

    bool parseElement(FieldKind kind, const YAML::Node& v, uint32_t file, int scope,
                      const std::string& objPath, const std::string& fieldName, FieldDesc& out,
                      Value& value) {
        const SourceLoc at = locOf(file, v);
        auto wrong = [&](const std::string& expected) {
            error(at, objPath, fieldName, "expected " + expected + ", found " + describeNode(v));
            return false;
        };
        switch (kind) {
            case FieldKind::Bool: {
                bool b = false;
                if (!v.IsScalar() || !YAML::convert<bool>::decode(v, b))
                    return wrong("true or false");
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
                if (nonFinite(v)) return wrong("a finite number");
                if (!numberOf(v, f)) return wrong("a number");
                value = f;
                return true;
            }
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
            case FieldKind::None:
            case FieldKind::List:
                break;
        }
        error(at, objPath, fieldName, "this field's type cannot be set from a scene");
        return false;
    }

    static bool colorOf(const YAML::Node& v, Color& c) {
        if (v.IsScalar()) {
            const std::string s = v.Scalar();
            if (s.size() != 7 && s.size() != 9) return false;
            if (s[0] != '#') return false;
            float ch[4] = {1, 1, 1, 1};
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const std::string byte = s.substr(i + 1, 2);
                if (!std::isxdigit(static_cast<unsigned char>(byte[0])) ||
                    !std::isxdigit(static_cast<unsigned char>(byte[1])))
                    return false;
                ch[i / 2] = static_cast<float>(std::stoi(byte, nullptr, 16)) / 255.0f;
            }
            c = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        if (!v.IsSequence() || (v.size() != 3 && v.size() != 4)) return false;
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i)
            if (!numberOf(v[i], ch[i])) return false;
        c = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }

    static bool isRefText(const std::string& s) {
        return !s.empty() && (s[0] == '/' || s[0] == '#' || s[0] == '.');
    }

    bool parseRef(const YAML::Node& v, uint32_t file, int scope, const std::string& objPath,
                  const std::string& fieldName, RefDesc& ref) {
        ref.loc = locOf(file, v);
        ref.scope = scope;
        const char* form =
            "a reference: \"/Path/To/Object\", \"#anchor\", \"./Child\", or {ref: ..., "
            "component: Type}";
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
                error(locOf(file, val), objPath, fieldName,
                      "'" + key + "' expects " +
                          (key == "ref" ? "a path or #anchor" : "a component type name") +
                          ", found " + describeNode(val));
                return false;
            } else {
                error(locOf(file, entry.first), objPath, fieldName,
                      "unknown key '" + key + "' in a reference (it takes ref, component)");
                return false;
            }
        }
        if (ref.target.empty()) {
            error(ref.loc, objPath, fieldName, "a reference map needs 'ref'");
            return false;
        }
        return true;
    }

    bool parseBinding(const YAML::Node& v, uint32_t file, int scope, const std::string& objPath,
                      const std::string& fieldName, BindingDesc& b) {
        b.loc = locOf(file, v);
        b.target.loc = b.loc;
        b.target.scope = scope;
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
        if (b.target.target.empty() || b.method.empty()) {
            error(b.loc, objPath, fieldName, "a binding needs 'target' and 'method'");
            return false;
        }
        return true;
    }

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
    mutable long scanned_ = 0;  // items prefetch has looked at

public:
    /// The scene file itself heads the include chain, so including it back is a cycle.
    void pushRoot(const std::string& path) { includeStack_.push_back(path); }
};

void flatten(std::vector<NodeDesc>& tree, int parent, const std::string& parentPath,
             SceneDesc& scene) {
    for (NodeDesc& n : tree) {
        const int index = static_cast<int>(scene.nodes.size());
        std::vector<NodeDesc> children = std::move(n.children);
        n.children.clear();
        n.parent = parent;
        n.path = parentPath + "/" + n.name;
        const std::string path = n.path;
        scene.nodes.push_back(std::move(n));
        if (parent >= 0)
            scene.nodes[static_cast<size_t>(parent)].kids.push_back(index);
        else
            scene.roots.push_back(index);
        flatten(children, index, path, scene);
    }
}

SceneParseResult parseImpl(std::optional<std::string_view> text, const std::string& fileName,
                           const Registry& registry, const SceneLoadOptions& options,
                           PreReadFiles* preRead, std::vector<std::string>* texts) {
    SceneParseResult result;
    result.scene.name = std::filesystem::path(fileName).stem().string();
    Expander ex(registry, options, result.scene, result.errors, preRead);
    auto progress = [&](float f) {
        if (options.progress) options.progress(f);
    };
    progress(0);
    const std::string path = std::filesystem::path(fileName).lexically_normal().string();
    const uint32_t file = ex.fileIndex(path);
    YAML::Node doc;
    const YAML::Node* docPtr = nullptr;
    if (text) {
        if (ex.parse(*text, file, doc)) docPtr = &doc;
    } else {
        docPtr = ex.load(path, SourceLoc{file, 0, 0}, "", "scene");
    }
    if (!docPtr) return result;
    ex.prefetch(*docPtr, path);
    progress(0.25f);
    std::vector<NodeDesc> tree;
    try {
        ex.pushRoot(path);
        ex.expandSceneDoc(*docPtr, file, 0, "", tree);
    } catch (const YAML::Exception& e) {
        // A shape the checks above did not foresee; still an error, never a crash.
        ex.error(SourceLoc{file, e.mark.is_null() ? 0 : e.mark.line + 1,
                           e.mark.is_null() ? 0 : e.mark.column + 1},
                 "", "", "unreadable scene data: " + e.msg);
    }
    if (!result.errors.empty()) return result;
    progress(0.6f);
    flatten(tree, -1, "", result.scene);
    resolveSceneReferences(result.scene, registry, result.errors);
    if (texts && result.errors.empty()) *texts = ex.takeTexts();
    progress(1);
    return result;
}

}  // namespace

FieldDesc* ComponentDesc::findField(const FieldInfo* info) {
    for (auto& f : fields)
        if (f.info == info) return &f;
    return nullptr;
}

SharedSceneParse parseSceneFileShared(const std::string& path, const Registry& registry,
                                      const SceneLoadOptions& options) {
    const KeptSceneKey key{path, options.prefabDir, registry.version()};
    const SceneFileReader read = [&options](const std::string& file) {
        return options.reader ? options.reader(file) : readSceneFileFromDisk(file);
    };
    PreReadFiles preRead;
    SharedSceneParse shared;
    if (std::shared_ptr<const SceneDesc> kept = keptScenes().find(key, read, preRead)) {
        if (options.progress) options.progress(0);
        shared.scene = std::move(kept);
        if (options.progress) options.progress(1);
        return shared;
    }
    std::vector<std::string> texts;
    SceneParseResult result = parseImpl(std::nullopt, path, registry, options, &preRead, &texts);
    if (!result.ok()) {
        shared.errors = std::move(result.errors);
        return shared;
    }
    shared.scene = std::make_shared<const SceneDesc>(std::move(result.scene));
    if (!texts.empty()) keptScenes().keep(key, shared.scene, std::move(texts));
    return shared;
}

SceneParseResult parseSceneFile(const std::string& path, const Registry& registry,
                                const SceneLoadOptions& options) {
    SharedSceneParse shared = parseSceneFileShared(path, registry, options);
    SceneParseResult result;
    result.errors = std::move(shared.errors);
    if (shared.scene) result.scene = *shared.scene;
    return result;
}

SceneParseResult parseSceneText(std::string_view text, const std::string& fileName,
                                const Registry& registry, const SceneLoadOptions& options) {
    return parseImpl(text, fileName, registry, options, nullptr, nullptr);
}

}  // namespace rc
