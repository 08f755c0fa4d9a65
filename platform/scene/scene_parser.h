#pragma once
// Scene files to a checked SceneDesc: YAML parsing, includes, prefabs with overrides,
// repeat/grid copies, field conversion through the reflection table, then reference
// resolution and validation. Safe to run on a worker thread: it reads only the registry
// and the files, and touches no engine state. The format is described in
// docs/scene-format.md.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/reflection.h"
#include "platform/scene/scene_desc.h"
#include "platform/scene/scene_error.h"

namespace rc {

/// Returns a file's text, or nullopt when it cannot be read. Must be safe to call from the
/// parsing thread.
using SceneFileReader = std::function<std::optional<std::string>(const std::string& path)>;

/// The largest scene, prefab or included file read, in bytes.
constexpr size_t kMaxSceneFileBytes = size_t{16} << 20;

/// Reads a regular file from disk; nullopt for anything else (a folder, a device, a pipe),
/// an unreadable file or one larger than kMaxSceneFileBytes.
std::optional<std::string> readSceneFileFromDisk(const std::string& path);

/// Why readSceneFileFromDisk refuses `path` ("it is not a regular file" ...); empty when
/// there is no reason to be seen from outside the file.
std::string sceneFileProblem(const std::string& path);

struct SceneLoadOptions {
    /// Folder of prefab files: prefab "RoadPatch" is `<prefabDir>/RoadPatch.yaml`.
    std::string prefabDir = "assets/prefabs";
    /// How files are read; empty means from disk.
    SceneFileReader reader;
    /// Told 0..1 as the stages pass, from the parsing thread; may be empty.
    std::function<void(float)> progress;
    /// Folder of compiled scenes kept between runs (scene_disk_cache.h); "" turns them off.
    /// Unset: the folder the environment names, for loads from disk (no `reader`) only.
    std::optional<std::string> cacheDir;
};

struct SceneParseResult {
    SceneDesc scene;
    SceneErrors errors;  ///< empty when the scene may be instantiated
    bool ok() const { return errors.empty(); }
};

/// Parses, expands and checks the scene file at `path`. Includes are relative to the
/// including file. A scene loaded well before with the same registry and prefab folder,
/// whose files all read back unchanged, is handed out again without expanding it; so is a
/// compiled scene from the disk cache whose files all read back unchanged.
SceneParseResult parseSceneFile(const std::string& path, const Registry& registry,
                                const SceneLoadOptions& options = {});

/// A parse whose scene may be shared with later loads of the same file (a kept scene).
struct SharedSceneParse {
    std::shared_ptr<const SceneDesc> scene;  ///< set when ok()
    SceneErrors errors;
    bool ok() const { return errors.empty(); }
};

/// parseSceneFile without the copy: a kept scene is handed out itself, read-only. This is
/// what loading a scene uses.
SharedSceneParse parseSceneFileShared(const std::string& path, const Registry& registry,
                                      const SceneLoadOptions& options = {});

/// The same for text in memory; `fileName` names it in messages and anchors its includes.
SceneParseResult parseSceneText(std::string_view text, const std::string& fileName,
                                const Registry& registry, const SceneLoadOptions& options = {});

}  // namespace rc
