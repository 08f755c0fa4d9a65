/*
 * Saves a checked scene as one binary file in a cache directory and reads it back in place of
 * parsing, as long as nothing it was built from has changed. storeCompiledScene() writes the file;
 * findCompiledScene() tests the whole-file hash, the format, the key and each source file in that
 * order, and decodes the scene only after that. Writer and Reader mirror each other call for call
 * with no field markers between values, so a change to one needs the same change in the other.
 * Failures come back as null or false, which leaves the caller to load from the source files.
 */
#include "platform/scene/scene_disk_cache.h"

// A compiled file is: a header (magic, format number, the key text), the list of files the
// load read with their lengths and hashes, the scene itself, and a hash of all that before
// it, so a damaged or cut-off file is told apart from a good one. Numbers are written in
// the machine's own byte order; a file from another kind of machine fails its key.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/core/log.h"

namespace rc {

namespace {

// Eight single characters with no closing zero, so sizeof gives exactly the bytes that are written
// and compared.
constexpr char kMagic[8] = {'R', 'C', 'S', 'C', 'E', 'N', 'E', '\n'};
// Stands right after the magic, so it can be read before anything whose layout may differ. A
// mismatch counts as an absent file, not as damage.
constexpr uint32_t kFormat = 1;

/// A 64-bit hash of bytes, eight at a time; not cryptographic, only to see a change.
uint64_t hashBytes(const char* data, size_t size, uint64_t seed = 0x9e3779b97f4a7c15ull) {
    // The size goes into the starting state, so inputs that differ only in length start from
    // different values.
    uint64_t h = seed ^ (size * 0xff51afd7ed558ccdull);
    size_t i = 0;
    auto mix = [&h](uint64_t w) {
        w *= 0x87c37b91114253d5ull;
        w = (w << 31) | (w >> 33);
        w *= 0x4cf5ad432745937full;
        h ^= w;
        h = ((h << 27) | (h >> 37)) * 5 + 0x52dce729;
    };
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        // Copied rather than read through a cast pointer, since the data may start at any address.
        std::memcpy(&w, data + i, 8);
        mix(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, data + i, size - i);
    // Zero to seven bytes are left here, and their count goes into the top byte, which a
    // little-endian tail leaves free. With 13 bytes, one full word is mixed first, then five bytes
    // with 5 in the top byte. This step runs even when nothing is left over.
    mix(tail ^ (uint64_t{size - i} << 56));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

uint64_t hashText(const std::string& s) {
    return hashBytes(s.data(), s.size());
}

/// The registry's types, fields and methods as text: two registries with the same text
/// convert a scene the same way.
std::string describeRegistry(const Registry& registry) {
    // The text is built once per registry version and shared by all threads. The lock is released
    // while building, so two threads may both build it; emplace() then keeps the first copy, and
    // both return equal text.
    static std::mutex mutex;
    static std::map<uint64_t, std::string> known;  // by Registry::version()
    {
        std::lock_guard lock(mutex);
        if (auto it = known.find(registry.version()); it != known.end()) return it->second;
    }
    std::string out;
    for (const TypeInfo* t : registry.all()) {
        // One type reads as name:base{field=kind/element/target?,|signature,}, where the question
        // mark appears only for optional fields. Renaming a field or changing its kind therefore
        // changes the key and sets older compiled scenes aside.
        out += t->name + ":" + (t->base ? t->base->name : "") + "{";
        for (const FieldInfo& f : t->fields) {
            const TypeInfo* target = f.type.target ? f.type.target() : nullptr;
            out += f.name + "=" + std::to_string(static_cast<int>(f.type.kind)) + "/" +
                   std::to_string(static_cast<int>(f.type.element)) + "/" +
                   (target ? target->name : "") + (f.optional ? "?" : "") + ",";
        }
        out += "|";
        for (const MethodInfo& m : t->methods) out += m.signature() + ",";
        out += "}";
    }
    std::lock_guard lock(mutex);
    known.emplace(registry.version(), out);
    return out;
}

/// The running executable's size and change time: a rebuilt game never reads the scenes
/// an earlier build compiled.
std::string executableStamp() {
    // Taken once per process, on first use. An empty stamp means the executable could not be
    // examined; keyText() then returns an empty key, and scenes are neither looked up nor stored.
    static const std::string stamp = [] {
        struct stat st {};
        if (::stat("/proc/self/exe", &st) != 0) return std::string();
        char buf[96];
        std::snprintf(buf, sizeof buf, "%lld.%lld.%ld", static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
        return std::string(buf);
    }();
    return stamp;
}

std::string keyText(const std::string& fileName, const std::string& prefabDir,
                    const Registry& registry) {
    const std::string exe = executableStamp();
    if (exe.empty()) return "";
    // This whole text is stored in the file and compared on reading, while the file name carries
    // only its hash. The type description goes in as a hash to keep the key short.
    return "scene=" + fileName + "\nprefabs=" + prefabDir + "\nexe=" + exe +
           "\nsizes=" + std::to_string(sizeof(void*)) + "." + std::to_string(sizeof(int)) +
           "\ntypes=" + std::to_string(hashText(describeRegistry(registry))) + "\n";
}

std::string cachePath(const std::string& dir, const std::string& key) {
    char name[40];
    // The name takes 26 characters, 16 of them the zero-padded hash, so it fits the buffer with
    // its closing zero.
    std::snprintf(name, sizeof name, "scene-%016llx.bin",
                  static_cast<unsigned long long>(hashText(key)));
    return (std::filesystem::path(dir) / name).string();
}

// ---- writing ----

class Writer {
public:
    std::string out;
    // Goes false when something cannot be represented and never returns to true. Writing carries
    // on regardless, and encodeSceneDesc() throws the bytes away at the end.
    bool ok = true;

    template <class T>
    void pod(const T& v) {
        // Writes as many bytes as T has, so the caller's type sets the layout. Counts and lengths
        // go through u32() because size_t varies between machines. T must be plain data without
        // pointers.
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void u32(uint32_t v) { pod(v); }
    void i32(int v) { pod(static_cast<int32_t>(v)); }
    void str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        out += s;
    }
    void loc(const SourceLoc& l) {
        u32(l.file);
        i32(l.line);
        i32(l.column);
    }
    void vec(const Vec3& v) {
        pod(v.x);
        pod(v.y);
        pod(v.z);
    }
    void value(const Value& v) {
        // The tag is the position of the held type among Value's alternatives, and Reader::value()
        // switches on the same numbers: 1 for a flag, 2 for an int, up to 6 for a colour, and 10
        // for a list. Reordering the alternatives means changing that switch too. A null value is
        // its tag alone.
        const uint8_t tag = static_cast<uint8_t>(v.data.index());
        pod(tag);
        if (const bool* b = v.as<bool>()) {
            pod(static_cast<uint8_t>(*b));
        } else if (const int* i = v.as<int>()) {
            i32(*i);
        } else if (const float* f = v.as<float>()) {
            pod(*f);
        } else if (const std::string* s = v.as<std::string>()) {
            str(*s);
        } else if (const Vec3* p = v.as<Vec3>()) {
            vec(*p);
        } else if (const Color* c = v.as<Color>()) {
            pod(c->r);
            pod(c->g);
            pod(c->b);
            pod(c->a);
        } else if (const ValueList* list = v.as<ValueList>()) {
            u32(static_cast<uint32_t>(list->size()));
            for (const Value& item : *list) value(item);
        } else if (!v.isNull()) {
            ok = false;  // live references never stand in a checked scene
        }
    }
    // The resolved indices are stored beside the text, so a scene read back needs no reference
    // resolution.
    void ref(const RefDesc& r) {
        str(r.target);
        str(r.component);
        loc(r.loc);
        i32(r.scope);
        i32(r.node);
        i32(r.componentIndex);
    }
    void binding(const BindingDesc& b) {
        ref(b.target);
        str(b.method);
        u32(static_cast<uint32_t>(b.args.size()));
        for (const BindingArg& a : b.args) {
            str(a.text);
            loc(a.loc);
        }
        loc(b.loc);
        u32(static_cast<uint32_t>(b.values.size()));
        for (const Value& v : b.values) value(v);
    }
    void ints(const std::vector<int>& v) {
        u32(static_cast<uint32_t>(v.size()));
        for (int i : v) i32(i);
    }
    void component(const ComponentDesc& c) {
        if (!c.type) ok = false;
        // Types and fields are written by name because their addresses mean nothing to another
        // process; the Reader looks the names up in its own registry.
        str(c.type ? c.type->name : "");
        pod(static_cast<uint8_t>(c.enabled));
        loc(c.loc);
        u32(static_cast<uint32_t>(c.fields.size()));
        for (const FieldDesc& f : c.fields) {
            if (!f.info) ok = false;
            str(f.info ? f.info->name : "");
            loc(f.loc);
            value(f.plain);
            u32(static_cast<uint32_t>(f.refs.size()));
            for (const RefDesc& r : f.refs) ref(r);
            u32(static_cast<uint32_t>(f.bindings.size()));
            for (const BindingDesc& b : f.bindings) binding(b);
        }
    }
    void node(const NodeDesc& n) {
        if (!n.children.empty()) ok = false;  // only flattened scenes are written
        str(n.name);
        str(n.tag);
        pod(static_cast<uint8_t>(n.active));
        vec(n.position);
        vec(n.rotation);
        vec(n.scale);
        u32(static_cast<uint32_t>(n.anchors.size()));
        for (const AnchorDesc& a : n.anchors) {
            str(a.name);
            i32(a.scope);
            loc(a.loc);
        }
        loc(n.loc);
        u32(static_cast<uint32_t>(n.components.size()));
        for (const ComponentDesc& c : n.components) component(c);
        str(n.path);
        i32(n.parent);
        ints(n.kids);
    }
    void scene(const SceneDesc& s) {
        str(s.name);
        u32(static_cast<uint32_t>(s.files.size()));
        for (const std::string& f : s.files) str(f);
        u32(static_cast<uint32_t>(s.nodes.size()));
        for (const NodeDesc& n : s.nodes) node(n);
        ints(s.roots);
        ints(s.scopeParents);
    }
};

// ---- reading ----

/// Reads what Writer wrote; any read past the end or a value out of range stops it, and
/// `fault` says what. Items are decoded in place into the scene being built, and names are
/// looked at where they lie in the buffer until a string has to be kept.
class Reader {
public:
    // Neither the buffer nor the registry is copied, so both must outlive the Reader.
    Reader(const char* data, size_t size, const Registry* registry)
        : p_(data), end_(data + size), registry_(registry) {}
    std::string fault;
    bool ok() const { return !bad_; }
    bool atEnd() const { return p_ == end_; }
    const char* at() const { return p_; }

    template <class T>
    T pod() {
        T v{};
        // Compares the bytes left instead of moving the pointer first, so p_ never passes end_.
        // After a fault nothing is left, so later reads land here as well and return zeros;
        // callers may read several items and check ok() once.
        if (static_cast<size_t>(end_ - p_) < sizeof v) {
            fail("it ends early");
            return v;
        }
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    uint32_t u32() { return pod<uint32_t>(); }
    int i32() { return pod<int32_t>(); }
    /// A count of items that each take at least `least` bytes, checked against what is left.
    uint32_t count(size_t least) {
        const uint32_t n = u32();
        // Dividing avoids the overflow that multiplying the count could cause. With 40 bytes left
        // and `least` 16, two items pass and three fail, before the caller sizes a vector from a
        // damaged count. `least` must not exceed the smallest encoding of an item, or good files
        // would be refused.
        if (n > static_cast<size_t>(end_ - p_) / least) {
            fail("a count runs past its end");
            return 0;
        }
        return n;
    }
    /// A string as it lies in the buffer; valid while the buffer is.
    std::string_view view() {
        const uint32_t n = count(1);
        const std::string_view s(p_, n);
        p_ += n;
        return s;
    }
    std::string str() { return std::string(view()); }
    SourceLoc loc() {
        SourceLoc l;
        l.file = u32();
        l.line = i32();
        l.column = i32();
        return l;
    }
    Vec3 vec() {
        Vec3 v;
        v.x = pod<float>();
        v.y = pod<float>();
        v.z = pod<float>();
        return v;
    }
    bool flag() {
        const uint8_t b = pod<uint8_t>();
        if (b > 1) fail("a flag is neither 0 nor 1");
        return b == 1;
    }
    Value value(int depth = 0) {
        // The outermost value has depth 0 and each list adds one, so depth 32 still reads and 33
        // fails. This bounds the recursion when damaged bytes look like lists within lists.
        if (depth > 32) {
            fail("lists nest too deep");
            return {};
        }
        switch (pod<uint8_t>()) {
            case 0:
                return {};
            case 1:
                return Value(flag());
            case 2:
                return Value(i32());
            case 3:
                return Value(pod<float>());
            case 4:
                return Value(str());
            case 5:
                return Value(vec());
            case 6: {
                Color c;
                c.r = pod<float>();
                c.g = pod<float>();
                c.b = pod<float>();
                c.a = pod<float>();
                return Value(c);
            }
            case 10: {
                // Even a null item takes one byte for its tag, hence a least size of 1.
                ValueList list(count(1));
                for (Value& item : list) item = value(depth + 1);
                return Value(std::move(list));
            }
            default:
                fail("a value of unknown kind");
                return {};
        }
    }
    void ref(RefDesc& r) {
        r.target = str();
        r.component = str();
        r.loc = loc();
        r.scope = i32();
        r.node = i32();
        r.componentIndex = i32();
    }
    void binding(BindingDesc& b) {
        ref(b.target);
        b.method = str();
        // An argument takes at least 16 bytes: four for its text's length and twelve for its
        // location.
        b.args.resize(count(16));
        for (BindingArg& a : b.args) {
            a.text = str();
            a.loc = loc();
        }
        b.loc = loc();
        b.values.resize(count(1));
        for (Value& v : b.values) v = value();
    }
    std::vector<int> ints() {
        std::vector<int> v(count(4));
        for (int& i : v) i = i32();
        return v;
    }
    void component(ComponentDesc& c) {
        const std::string_view type = view();
        // After a fault the name is empty, and looking it up would be pointless.
        if (!ok()) return;
        c.type = typeNamed(type);
        if (!c.type) {
            fail("it names component '" + std::string(type) + "', which this game does not know");
            return;
        }
        c.enabled = flag();
        c.loc = loc();
        c.fields.resize(count(4));
        for (FieldDesc& f : c.fields) {
            const std::string_view field = view();
            if (!ok()) return;
            // The field is looked up in the component's own type, so the type has to be resolved
            // first.
            f.info = c.type->field(field);
            if (!f.info) {
                fail("it names field '" + std::string(type) + "." + std::string(field) +
                     "', which this game does not know");
                return;
            }
            f.loc = loc();
            f.plain = value();
            f.refs.resize(count(16));
            for (RefDesc& r : f.refs) ref(r);
            f.bindings.resize(count(16));
            for (BindingDesc& b : f.bindings) binding(b);
        }
    }
    void node(NodeDesc& n) {
        n.name = str();
        n.tag = str();
        n.active = flag();
        n.position = vec();
        n.rotation = vec();
        n.scale = vec();
        n.anchors.resize(count(12));
        for (AnchorDesc& a : n.anchors) {
            a.name = str();
            a.scope = i32();
            a.loc = loc();
        }
        n.loc = loc();
        n.components.resize(count(4));
        for (ComponentDesc& c : n.components) {
            // Stops at the first fault, as the remaining components could only read as empty. The
            // reads after the loop are harmless then, and the caller sees the fault through ok().
            if (!ok()) break;
            component(c);
        }
        n.path = str();
        n.parent = i32();
        n.kids = ints();
    }
    void scene(SceneDesc& s) {
        s.name = str();
        s.files.resize(count(4));
        for (std::string& f : s.files) f = str();
        s.nodes.resize(count(8));
        for (NodeDesc& n : s.nodes) {
            if (!ok()) return;
            node(n);
        }
        s.roots = ints();
        s.scopeParents = ints();
    }

    /// Keeps the first fault; every read after it reads nothing.
    [[gnu::cold, gnu::noinline]] void fail(std::string why) {
        if (!bad_) fault = std::move(why);
        bad_ = true;
        p_ = end_;
    }

private:
    // A scene names few component types many times over: each is looked up once.
    const TypeInfo* typeNamed(std::string_view name) {
        // The first use of a name inserts a null placeholder and fills it from the registry; later
        // uses return the stored pointer.
        auto [at, fresh] = types_.try_emplace(name, nullptr);
        if (fresh) at->second = registry_->find(name);
        return at->second;
    }

    const char* p_;
    const char* end_;
    const Registry* registry_;
    bool bad_ = false;
    // The keys are views into the buffer being read, so they hold only as long as it does.
    std::unordered_map<std::string_view, const TypeInfo*> types_;
};

/// The indices a scene holds point inside it; a decoded scene that says otherwise is
/// damaged even if its hash matched by chance.
std::string checkIndices(const SceneDesc& s) {
    const int nodes = static_cast<int>(s.nodes.size());
    auto bad = [&](int i) { return i < 0 || i >= nodes; };
    for (int r : s.roots)
        if (bad(r)) return "a root index is out of range";
    for (int i = 0; i < nodes; ++i) {
        const NodeDesc& n = s.nodes[static_cast<size_t>(i)];
        // Parents come before their children, so a parent's index must be lower and a child's
        // higher than the node's own. For node 5, the parent may be -1 or 0 to 4 and its children
        // start at 6. This also rules out cycles in the tree.
        if (n.parent != -1 && (bad(n.parent) || n.parent >= i))
            return "a parent index is out of range";
        for (int k : n.kids)
            if (bad(k) || k <= i) return "a child index is out of range";
        auto checkRef = [&](const RefDesc& r) {
            // A node of -1 marks a reference without a resolved target, so its component index is
            // not looked at.
            if (r.node == -1) return true;
            if (bad(r.node)) return false;
            const auto& target = s.nodes[static_cast<size_t>(r.node)];
            // -1 stands for the object itself: on a node with three components, -1 to 2 are
            // accepted.
            return r.componentIndex >= -1 &&
                   r.componentIndex < static_cast<int>(target.components.size());
        };
        for (const ComponentDesc& c : n.components)
            for (const FieldDesc& f : c.fields) {
                for (const RefDesc& r : f.refs)
                    if (!checkRef(r)) return "a reference index is out of range";
                for (const BindingDesc& b : f.bindings)
                    if (!checkRef(b.target)) return "a binding index is out of range";
            }
    }
    return "";
}

// Remembers `where` alone, so a second, different message about the same place is dropped too. The
// lock is released before logging.
void warnOnce(const std::string& where, const std::string& message) {
    static std::mutex mutex;
    static std::map<std::string, bool> told;
    {
        std::lock_guard lock(mutex);
        if (!told.emplace(where, true).second) return;
    }
    log(LogLevel::Warning, where, message);
}

}  // namespace

// An empty result turns the disk cache off, since both findCompiledScene() and
// storeCompiledScene() return at once on an empty directory. ROADCREW_SCENE_CACHE wins whenever it
// is set, even to an empty string, which like "off" disables the cache. XDG_CACHE_HOME counts only
// as an absolute path; otherwise HOME is tried.
std::string sceneCacheDirFromEnvironment() {
    if (const char* set = std::getenv("ROADCREW_SCENE_CACHE")) {
        const std::string dir = set;
        return dir == "off" ? "" : dir;
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/roadcrew";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/roadcrew";
    return "";
}

std::string sceneCacheDir(const SceneLoadOptions& options) {
    // A directory set in the options wins over the environment, even an empty one, so a caller can
    // switch the cache off for one load.
    if (options.cacheDir) return *options.cacheDir;
    return sceneCacheDirFromEnvironment();
}

// Encodes the scene alone, without header, key or hash, which storeCompiledScene() adds around it.
// Returns nothing if the scene still has nested children, holds a live reference, or lacks a type
// or field description.
std::optional<std::string> encodeSceneDesc(const SceneDesc& scene) {
    Writer w;
    w.scene(scene);
    if (!w.ok) return std::nullopt;
    return std::move(w.out);
}

namespace {

std::unique_ptr<SceneDesc> decodeBytes(const char* data, size_t size, const Registry& registry,
                                       std::string& why) {
    auto scene = std::make_unique<SceneDesc>();
    Reader r(data, size, &registry);
    r.scene(*scene);
    // Leftover bytes mean that reader and data disagree about the layout, even though each single
    // read succeeded.
    if (r.ok() && !r.atEnd()) r.fail("it has bytes past its end");
    // Indices are checked only on a fully read scene, because a partial one may lack the nodes
    // they point to.
    if (r.ok())
        if (std::string bad = checkIndices(*scene); !bad.empty()) r.fail(std::move(bad));
    if (!r.ok()) {
        why = r.fault;
        return nullptr;
    }
    return scene;
}

}  // namespace

std::unique_ptr<SceneDesc> decodeSceneDesc(const std::string& bytes, const Registry& registry,
                                           std::string& why) {
    return decodeBytes(bytes.data(), bytes.size(), registry, why);
}

// Null means the caller should load from the source files. A missing file, another format or key,
// and a changed source are ordinary and stay silent; only damage is logged. Files read here stay
// in `preRead`, even when the answer is null.
std::shared_ptr<const SceneDesc> findCompiledScene(
    const std::string& dir, const std::string& fileName, const std::string& prefabDir,
    const Registry& registry, const SceneFileReader& read, PreReadFiles& preRead) {
    if (dir.empty()) return nullptr;
    const std::string key = keyText(fileName, prefabDir, registry);
    if (key.empty()) return nullptr;
    const std::string path = cachePath(dir, key);
    std::optional<std::string> bytes = readSceneFileFromDisk(path);
    if (!bytes) return nullptr;  // not compiled yet
    auto damaged = [&](const std::string& why) {
        // The load goes on from the files and writes a good one in its place.
        log(LogLevel::Warning, path,
            "compiled scene is unusable (" + why + "); loading '" + fileName + "' from its files");
        return nullptr;
    };
    const std::string& b = *bytes;
    // The least possible size is 20 bytes: magic 8, format 4 and closing hash 8. Checking it first
    // keeps the subtraction below from wrapping around.
    if (b.size() < sizeof kMagic + 4 + 8 || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0)
        return damaged("not a compiled scene");
    const size_t body = b.size() - 8;
    uint64_t stored;
    std::memcpy(&stored, b.data() + body, 8);
    // Tested before any field is parsed, so a file cut off during writing is not mistaken for a
    // stale one.
    if (stored != hashBytes(b.data(), body)) return damaged("damaged or cut short");
    Reader r(b.data() + sizeof kMagic, body - sizeof kMagic, &registry);
    if (r.u32() != kFormat) return nullptr;  // another build's format: rewritten on this load
    if (r.str() != key) return nullptr;      // another scene's file under the same hash
    const uint32_t files = r.count(16);
    for (uint32_t i = 0; i < files && r.ok(); ++i) {
        const std::string file = r.str();
        const uint64_t size = r.pod<uint64_t>();
        const uint64_t hash = r.pod<uint64_t>();
        if (!r.ok()) break;
        // A file that an earlier check already read is not read again, and a failed read is
        // remembered as well. Comparing sizes first avoids hashing a text whose length already
        // differs.
        auto [at, fresh] = preRead.try_emplace(file);
        if (fresh) at->second = read(file);
        if (!at->second || at->second->size() != size || hashText(*at->second) != hash)
            return nullptr;  // a file changed: stale, loaded from the YAML and rewritten
    }
    if (!r.ok()) return damaged(r.fault);
    std::string why;
    // A second Reader takes over where the header ended and stops before the closing hash, so its
    // end check covers exactly the scene's bytes.
    std::unique_ptr<SceneDesc> scene =
        decodeBytes(r.at(), static_cast<size_t>(b.data() + body - r.at()), registry, why);
    if (!scene) return damaged(why);
    return scene;
}

// `texts` must be the texts this scene was built from, in the order of scene.files, because their
// hashes decide later whether the compiled file is still current. A false result only means that
// nothing was stored.
bool storeCompiledScene(const std::string& dir, const std::string& fileName,
                        const std::string& prefabDir, const Registry& registry,
                        const SceneDesc& scene, const std::vector<std::string>& texts) {
    if (dir.empty() || texts.size() != scene.files.size()) return false;
    const std::string key = keyText(fileName, prefabDir, registry);
    if (key.empty()) return false;
    std::optional<std::string> payload = encodeSceneDesc(scene);
    if (!payload) return false;
    Writer w;
    // From here the order of writes must match the order of reads in findCompiledScene().
    w.out.append(kMagic, sizeof kMagic);
    w.u32(kFormat);
    w.str(key);
    w.u32(static_cast<uint32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        w.str(scene.files[i]);
        w.pod(static_cast<uint64_t>(texts[i].size()));
        w.pod(hashText(texts[i]));
    }
    w.out += *payload;
    // The hash is computed before its own eight bytes are appended, so it covers everything ahead
    // of them.
    w.pod(hashBytes(w.out.data(), w.out.size()));

    const std::string path = cachePath(dir, key);
    std::error_code ec;
    // The error is left unread because a directory that could not be made shows up when the file
    // fails to open.
    std::filesystem::create_directories(dir, ec);
    static std::atomic<unsigned> serial{0};
    // The process id keeps processes apart and the serial keeps threads apart, so no two writers
    // share a temporary file: process 812 starts with a name ending in .tmp812.0. It lies beside
    // the final file because rename() works only within one file system.
    const std::string temp =
        path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(serial++);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        warnOnce(dir, "cannot write compiled scenes here; scenes load from their files");
        return false;
    }
    const bool written = std::fwrite(w.out.data(), 1, w.out.size(), f) == w.out.size();
    // Closing flushes buffered bytes, so a full disk may show only here. It is a statement of its
    // own so that the file is closed even after a short write.
    const bool closed = std::fclose(f) == 0;
    // The rename runs only after a complete write, and it replaces an older file in one step, so a
    // reader finds either the old file or the new one, whole.
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        warnOnce(dir, "cannot write compiled scenes here; scenes load from their files");
        return false;
    }
    return true;
}

}  // namespace rc
