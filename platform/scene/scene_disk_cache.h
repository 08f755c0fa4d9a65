#pragma once
// Checked scenes kept on disk between runs, so a new process's first load of a scene skips
// the YAML parse and expansion. A compiled scene is keyed by the scene file, the prefab
// folder, the registry's types and fields and the executable itself, and lists every file
// the load read with its length and content hash: it is used only while each of those files
// reads back the same, so a changed scene, include or prefab always loads from its YAML.
// Only good loads are written, so a scene with errors reports them on every load. A
// truncated, damaged or foreign compiled file is passed over with one log line, and
// compiled files are written to a temporary name and renamed into place.
//
// The folder is $ROADCREW_SCENE_CACHE when set ("off" or empty turns the cache off), else
// $XDG_CACHE_HOME/roadcrew, else ~/.cache/roadcrew.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/scene/kept_scenes.h"
#include "platform/scene/scene_desc.h"
#include "platform/scene/scene_parser.h"

namespace rc {

/// The folder of compiled scenes from the environment; empty when the cache is off.
std::string sceneCacheDirFromEnvironment();

/// The compiled-scene folder for `options`: its cacheDir, else from the environment.
std::string sceneCacheDir(const SceneLoadOptions& options);

/// The compiled scene for `fileName` in `dir`, if one exists for this registry and
/// executable and every file it lists reads back (through `read`) unchanged. Every file
/// read is left in `preRead`.
std::shared_ptr<const SceneDesc> findCompiledScene(
    const std::string& dir, const std::string& fileName, const std::string& prefabDir,
    const Registry& registry, const SceneFileReader& read, PreReadFiles& preRead);

/// Writes `scene` (good, built from `texts`, one for each of scene.files) to `dir`. Returns
/// false when it was not written (a value the format does not hold, a folder not writable).
bool storeCompiledScene(const std::string& dir, const std::string& fileName,
                        const std::string& prefabDir, const Registry& registry,
                        const SceneDesc& scene, const std::vector<std::string>& texts);

/// The compiled form of `scene` and back, for checking the format; decode gives nullptr on
/// any fault and names it in `why`.
std::optional<std::string> encodeSceneDesc(const SceneDesc& scene);
std::unique_ptr<SceneDesc> decodeSceneDesc(const std::string& bytes, const Registry& registry,
                                           std::string& why);

}  // namespace rc
