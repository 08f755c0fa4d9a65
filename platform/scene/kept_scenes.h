#pragma once
// Scenes expanded and checked earlier in this process, kept so that loading one again (a
// restart, the next mission, back to the menu) skips expansion, field conversion and
// reference resolution. A kept scene is handed out only while every file it was built
// from reads back with the text it had, for the same registry and prefab folder; only good
// loads are kept, so a faulty scene reports its errors on every load.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene_desc.h"
#include "platform/scene/scene_parser.h"

namespace rc {

/// What a scene's expansion depends on besides its files' texts.
struct KeptSceneKey {
    std::string fileName;  ///< as passed to parseSceneFile
    std::string prefabDir;
    uint64_t registryVersion = 0;  ///< Registry::version()
    bool operator==(const KeptSceneKey&) const = default;
};

/// Texts (or "unreadable") read while checking a kept scene, by path, so a load that goes on
/// to expand after a mismatch reads no file twice.
using PreReadFiles = std::map<std::string, std::optional<std::string>>;

class KeptScenes {
public:
    /// How many scenes are kept; the least recently used goes first.
    static constexpr size_t kCapacity = 4;

    /// The kept scene for `key` if each of its files reads back (through `read`) with the
    /// text it was built from; every file read is left in `preRead`.
    std::shared_ptr<const SceneDesc> find(const KeptSceneKey& key, const SceneFileReader& read,
                                          PreReadFiles& preRead);
    /// Keeps a good scene; `texts[i]` is the text of `scene.files[i]`.
    void keep(const KeptSceneKey& key, std::shared_ptr<const SceneDesc> scene,
              std::vector<std::string> texts);
    /// Forgets every kept scene.
    void clear();

private:
    struct Entry {
        KeptSceneKey key;
        std::shared_ptr<const SceneDesc> scene;
        std::vector<std::string> texts;
    };
    std::shared_ptr<const Entry> lookUp(const KeptSceneKey& key);

    std::mutex mutex_;
    std::vector<std::shared_ptr<const Entry>> entries_;  ///< most recently used first
};

/// The process's kept scenes.
KeptScenes& keptScenes();

}  // namespace rc
