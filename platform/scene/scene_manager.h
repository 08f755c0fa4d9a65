#pragma once
// The scene manager: the build's scene list and the switch from one scene to the next.
//
// Every load is applied in endFrame(), after the frame's destructions: the old scene's
// objects get onDisable and onDestroy (Engine::clearScene), then the new scene is built and
// woken. Process-wide state (ProcessStatic) is untouched. A scene that fails to parse or
// check is not built at all; the running scene stays, and the errors go to the error
// handler and lastError().
//
// Asynchronous loads parse and check on a worker thread (or, while endFrame waits for the
// worker, in that endFrame itself). progress() runs 0 .. 0.9 while
// the file is read and checked and stays at 0.9 while activation is held back; on the
// frame the scene is built on the main thread it reads 1 and isDone() turns true. Loads
// are applied in the order they were asked for; one held back blocks the ones after it.

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/scene_parser.h"

namespace rc {

/// One scene of the build: its name ("Menu") and its file.
struct SceneEntry {
    std::string name;
    std::string file;
};

/// The handle of one requested load; it outlives the scene that asked for it.
class SceneLoadOperation {
public:
    /// 0 .. 0.9 while loading or held back, 1 once the scene is built.
    float progress() const { return progress_; }
    /// True once the scene is built, or once the load has failed.
    bool isDone() const { return done_; }
    /// While false, a loaded scene waits at progress 0.9 instead of replacing the running one.
    bool allowSceneActivation() const { return allow_; }
    void setAllowSceneActivation(bool allow) { allow_ = allow; }
    bool failed() const { return failed_; }
    const SceneErrors& errors() const { return errors_; }
    const std::string& sceneName() const { return name_; }
    int buildIndex() const { return buildIndex_; }

private:
    friend class SceneManager;
    struct Shared {
        std::atomic<float> fraction{0};  ///< the worker's 0..1
    };
    std::string name_;
    std::string file_;
    int buildIndex_ = -1;
    bool async_ = true;
    bool deferred_ = false;  ///< parsed by endFrame on the main thread, not by a worker
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::future<SharedSceneParse> future_;
    std::optional<SharedSceneParse> parsed_;
    SceneErrors errors_;
    float progress_ = 0;
    bool done_ = false;
    bool allow_ = true;
    bool failed_ = false;
};

using SceneOperationPtr = std::shared_ptr<SceneLoadOperation>;

class SceneManager : public EngineSystem {
public:
    /// The registry must outlive the manager (worker threads read it).
    SceneManager(Engine& engine, const Registry& registry, SceneLoadOptions options = {});
    ~SceneManager() override;

    /// The scenes of the build in build-index order (the splash scene is index 0).
    void setBuildList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    /// The build index of a scene name, or -1.
    int buildIndexOf(std::string_view name) const;

    /// Replaces the running scene at the end of this frame; parses on the main thread then.
    /// False (and an error reported) if the name is not in the build list.
    bool loadScene(std::string_view name);
    /// Starts parsing on a worker thread now (see setWaitForWorker); the switch happens in a later
    /// endFrame once parsed and allowed. An unknown name gives an operation that is done and
    /// failed.
    SceneOperationPtr loadSceneAsync(std::string_view name, bool allowActivation = true);
    /// An asynchronous load of the scene at a build index, activation allowed at once.
    SceneOperationPtr loadSceneByIndex(int buildIndex);
    /// Parses, checks and switches right away (program start, tools, tests). False on error;
    /// the running scene then stays.
    bool loadSceneNow(std::string_view name);

    /// The running scene's name; empty before the first load.
    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    /// A load was asked for and has not been applied or failed yet.
    bool isLoading() const { return !pending_.empty(); }

    /// Called on the main thread with the scene name and its errors when a load fails.
    void setErrorHandler(std::function<void(const std::string&, const SceneErrors&)> handler) {
        onError_ = std::move(handler);
    }
    /// The last failure, every error on its own line; empty if none yet.
    const std::string& lastError() const { return lastError_; }

    /// When true, endFrame waits for a worker still parsing, so an asynchronous load reaches
    /// 0.9 on the frame it was asked for: frame counts are then the same on every machine
    /// (headless runs and scenario tests). A load asked for while this is on is then parsed
    /// in that endFrame on the main thread, with the same result, and starts no thread.
    void setWaitForWorker(bool wait) { waitForWorker_ = wait; }

    void endFrame() override;

private:
    SceneOperationPtr makeOperation(std::string_view name, bool async);
    void fail(SceneLoadOperation& op, SceneErrors errors);
    void activate(SceneLoadOperation& op, const SceneDesc& scene);
    SharedSceneParse parseNow(const SceneLoadOperation& op) const;

    Engine& engine_;
    const Registry& registry_;
    SceneLoadOptions options_;
    std::vector<SceneEntry> buildList_;
    std::deque<SceneOperationPtr> pending_;
    std::function<void(const std::string&, const SceneErrors&)> onError_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::string lastError_;
    bool waitForWorker_ = false;
};

}  // namespace rc
