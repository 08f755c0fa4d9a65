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
//
// This file is the front door: the expansion itself is scene_parse::Expander
// (scene_parser_expander.h), whose work is spread over scene_parser_files.cpp,
// scene_parser_expand.cpp and scene_parser_values.cpp.

#include <filesystem>

#include "platform/scene/kept_scenes.h"
#include "platform/scene/scene_disk_cache.h"
#include "platform/scene/scene_parser_expander.h"
#include "platform/scene/scene_resolve.h"

namespace rc {

namespace {

using scene_parse::Expander;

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
    if (ex.unshown() > 0) result.errors.push_back(moreSceneErrors(path, ex.unshown()));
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
    const std::string cacheDir =
        options.cacheDir ? *options.cacheDir : (options.reader ? "" : sceneCacheDir(options));
    if (std::shared_ptr<const SceneDesc> compiled =
            findCompiledScene(cacheDir, path, options.prefabDir, registry, read, preRead)) {
        if (options.progress) options.progress(0);
        std::vector<std::string> texts;
        texts.reserve(compiled->files.size());
        for (const std::string& file : compiled->files) {
            auto it = preRead.find(file);
            if (it == preRead.end() || !it->second) break;
            texts.push_back(std::move(*it->second));
        }
        if (texts.size() == compiled->files.size())
            keptScenes().keep(key, compiled, std::move(texts));
        shared.scene = std::move(compiled);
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
    if (!texts.empty()) {
        storeCompiledScene(cacheDir, path, options.prefabDir, registry, *shared.scene, texts);
        keptScenes().keep(key, shared.scene, std::move(texts));
    }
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
