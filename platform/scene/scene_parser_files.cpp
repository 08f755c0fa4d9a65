#include "platform/scene/scene_parser_expander.h"

// Reading a scene's files: from disk (regular files only, up to a cap), through the
// process's cache of parsed files, and ahead of expansion on the parse pool.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace rc {

std::optional<std::string> readSceneFileFromDisk(const std::string& path) {
    // Every load reads each of its files again to see that a kept scene is still current,
    // so this reads straight into one string sized from the file's length. Only regular
    // files are read, and no more than the cap: a device such as /dev/zero never ends, and
    // a file that grows while it is read stops at the cap too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte past the length it has now, so the read that finds the end is the last.
    std::string text(std::min(static_cast<size_t>(st.st_size), kMaxSceneFileBytes) + 1, '\0');
    size_t have = 0;
    bool failed = false;
    for (;;) {
        if (have == text.size()) {
            if (have > kMaxSceneFileBytes) {
                failed = true;
                break;
            }
            text.resize(std::min(2 * have, kMaxSceneFileBytes + 1));
        }
        const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed) return std::nullopt;
    text.resize(have);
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

}  // namespace rc

namespace rc::scene_parse {

namespace {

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

}  // namespace

std::vector<std::string> Expander::takeTexts() {
    std::vector<std::string> out;
    out.reserve(scene_.files.size());
    for (const std::string& path : scene_.files) {
        auto it = texts_.find(path);
        if (it == texts_.end()) return {};
        out.push_back(std::move(it->second));
    }
    return out;
}

uint32_t Expander::fileIndex(const std::string& path) {
    auto it = std::find(scene_.files.begin(), scene_.files.end(), path);
    if (it != scene_.files.end()) return static_cast<uint32_t>(it - scene_.files.begin());
    scene_.files.push_back(path);
    return static_cast<uint32_t>(scene_.files.size() - 1);
}

bool Expander::parse(std::string_view text, uint32_t file, YAML::Node& out) {
    return report(parseText(std::string(text)), file, out);
}

const YAML::Node* Expander::load(const std::string& path, SourceLoc from,
                                 const std::string& objPath, const std::string& what) {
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
        error(
            from, objPath, "",
            "cannot read " + what + " file '" + path + "'" + (why.empty() ? "" : " (" + why + ")"));
        return nullptr;
    }
    const uint32_t file = fileIndex(path);
    texts_[path] = *text;
    if (!parsed) parsed = parseKnown(path, *text);
    c.ok = report(*parsed, file, c.doc);
    if (c.ok && !parsed->known) parsedFiles().store(path, std::move(*text), c.doc);
    return c.ok ? &c.doc : nullptr;
}

void Expander::prefetch(const YAML::Node& root, const std::string& rootPath) {
    seen_ = {rootPath};
    pool_.emplace(ParsePool::defaultThreads());
    ready_.emplace_back(root, std::filesystem::path(rootPath).parent_path().string());
    followReady();
}

Expander::ParseOutcome Expander::parseText(const std::string& text) {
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

Expander::ParseOutcome Expander::parseKnown(const std::string& path, const std::string& text) {
    if (std::optional<YAML::Node> known = parsedFiles().find(path, text))
        return ParseOutcome{*known, true, true, 0, 0, ""};
    return parseText(text);
}

bool Expander::report(const ParseOutcome& o, uint32_t file, YAML::Node& out) {
    if (!o.ok) {
        error(SourceLoc{file, o.line, o.column}, "", "", "malformed YAML: " + o.message);
        return false;
    }
    out = o.doc;
    return true;
}

template <class Until>
void Expander::pumpPrefetch(Until until) {
    while (pool_ && !until()) {
        auto* finished = static_cast<Prefetched*>(pool_->next());
        if (!finished) return;
        finished->done = true;
        if (finished->outcome && finished->outcome->ok)
            ready_.emplace_back(finished->outcome->doc, finished->dir);
        followReady();
    }
}

void Expander::followReady() {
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

std::optional<std::string> Expander::read(const std::string& path) const {
    if (preRead_) {
        if (auto it = preRead_->find(path); it != preRead_->end()) {
            std::optional<std::string> text = std::move(it->second);
            preRead_->erase(it);
            return text;
        }
    }
    return options_.reader ? options_.reader(path) : readSceneFileFromDisk(path);
}

void Expander::scanDoc(const YAML::Node& doc, const std::string& dir,
                       std::vector<std::string>& out) const {
    if (!doc.IsMap()) return;
    scanItems(valueOf(doc, "objects"), dir, out);
    if (const YAML::Node object = valueOf(doc, "object"); object.IsDefined() && object.IsMap())
        scanItem(object, dir, out);
}

void Expander::scanItems(const YAML::Node& list, const std::string& dir,
                         std::vector<std::string>& out) const {
    if (!list.IsDefined() || !list.IsSequence()) return;
    for (const YAML::Node& item : list)
        if (item.IsMap()) scanItem(item, dir, out);
}

void Expander::scanItem(const YAML::Node& item, const std::string& dir,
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

}  // namespace rc::scene_parse
