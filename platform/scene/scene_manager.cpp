#include "platform/scene/scene_manager.h"

// The worker gets copies of everything it reads except the registry, which is immutable
// while scenes load. Operation state the game sees (progress, done) changes only in
// endFrame on the main thread, so a script reads the same values all frame long.

#include <algorithm>
#include <chrono>

#include "platform/scene/scene_instantiate.h"

namespace rc {

namespace {
constexpr float kHeldProgress = 0.9f;
}

SceneManager::SceneManager(Engine& engine, const Registry& registry, SceneLoadOptions options)
    : engine_(engine), registry_(registry), options_(std::move(options)) {}

SceneManager::~SceneManager() {
    // A parse put off to endFrame has not started: there is nothing to wait for.
    for (auto& op : pending_)
        if (op->future_.valid() && !op->deferred_) op->future_.wait();
}

void SceneManager::setBuildList(std::vector<SceneEntry> scenes) {
    buildList_ = std::move(scenes);
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

SceneOperationPtr SceneManager::makeOperation(std::string_view name, bool async) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    op->async_ = async;
    op->buildIndex_ = buildIndexOf(name);
    if (op->buildIndex_ < 0) {
        std::string names;
        for (auto& e : buildList_) names += (names.empty() ? "" : ", ") + e.name;
        SceneError e;
        e.message = "no scene '" + op->name_ + "' in the build list (it has: " +
                    (names.empty() ? std::string("none") : names) + ")";
        fail(*op, {e});
        return op;
    }
    op->file_ = buildList_[static_cast<size_t>(op->buildIndex_)].file;
    return op;
}

bool SceneManager::loadScene(std::string_view name) {
    auto op = makeOperation(name, false);
    if (op->failed_) return false;
    pending_.push_back(op);
    return true;
}

SceneOperationPtr SceneManager::loadSceneAsync(std::string_view name, bool allowActivation) {
    auto op = makeOperation(name, true);
    op->allow_ = allowActivation;
    if (op->failed_) return op;
    SceneLoadOptions opts = options_;
    opts.progress = [shared = op->shared_](float f) { shared->fraction = f; };
    // When endFrame waits for the parse anyway, it parses there itself: the process then
    // starts no thread for it, which also keeps its reference counts free of atomics.
    op->deferred_ = waitForWorker_;
    op->future_ = std::async(op->deferred_ ? std::launch::deferred : std::launch::async,
                             [file = op->file_, &registry = registry_, opts = std::move(opts)] {
                                 return parseSceneFileShared(file, registry, opts);
                             });
    pending_.push_back(op);
    return op;
}

SceneOperationPtr SceneManager::loadSceneByIndex(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
        auto op = std::make_shared<SceneLoadOperation>();
        op->name_ = "build index " + std::to_string(buildIndex);
        op->buildIndex_ = buildIndex;
        SceneError e;
        e.message = "no scene at build index " + std::to_string(buildIndex) + " (the build has " +
                    std::to_string(buildList_.size()) + ")";
        fail(*op, {e});
        return op;
    }
    return loadSceneAsync(buildList_[static_cast<size_t>(buildIndex)].name, true);
}

bool SceneManager::loadSceneNow(std::string_view name) {
    auto op = makeOperation(name, false);
    if (op->failed_) return false;
    SharedSceneParse result = parseNow(*op);
    if (!result.ok()) {
        fail(*op, std::move(result.errors));
        return false;
    }
    activate(*op, *result.scene);
    return true;
}

SharedSceneParse SceneManager::parseNow(const SceneLoadOperation& op) const {
    return parseSceneFileShared(op.file_, registry_, options_);
}

void SceneManager::fail(SceneLoadOperation& op, SceneErrors errors) {
    op.errors_ = std::move(errors);
    op.failed_ = true;
    op.done_ = true;
    lastError_ = "cannot load scene '" + op.name_ + "':\n" + joinSceneErrors(op.errors_);
    if (onError_) onError_(op.name_, op.errors_);
}

void SceneManager::activate(SceneLoadOperation& op, const SceneDesc& scene) {
    engine_.clearScene();
    instantiateScene(engine_, scene);
    activeName_ = op.name_;
    activeIndex_ = op.buildIndex_;
    op.progress_ = 1;
    op.done_ = true;
}

void SceneManager::endFrame() {
    while (!pending_.empty()) {
        SceneOperationPtr op = pending_.front();
        if (!op->async_) {
            pending_.pop_front();
            SharedSceneParse result = parseNow(*op);
            if (!result.ok()) {
                fail(*op, std::move(result.errors));
                continue;
            }
            activate(*op, *result.scene);
            return;  // one switch a frame; later requests wait for the next
        }
        if (!op->parsed_) {
            if (!op->deferred_ && !waitForWorker_ &&
                op->future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                // Short of 0.9, which means "loaded and waiting" to the game.
                op->progress_ = std::min(op->shared_->fraction.load() * kHeldProgress, 0.89f);
                return;
            }
            op->parsed_ = op->future_.get();  // waits for the worker, or parses now
        }
        if (!op->parsed_->ok()) {
            pending_.pop_front();
            fail(*op, std::move(op->parsed_->errors));
            op->parsed_.reset();
            continue;
        }
        op->progress_ = kHeldProgress;
        if (!op->allow_) return;
        pending_.pop_front();
        activate(*op, *op->parsed_->scene);
        op->parsed_.reset();
        return;
    }
}

}  // namespace rc
