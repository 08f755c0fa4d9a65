/*
 * Coroutines that change scenes: one polls an asynchronous load once a frame and lets LoaderFrame
 * decide when activation is released, the other starts a load by build index.
 */
#include "game/common/scene_loader.h"

#include "platform/scene/scene_manager.h"

namespace game {

bool LoaderFrame(float progress, rc::Image* bar) {
    // Progress is added to the fill, not assigned: an empty bar given 0.3 and then 0.6 stands at
    // 0.9.
    if (bar) bar->setFillAmount(bar->fillAmount() + progress);
    return progress == 0.9f;
}

// The name and bar are taken by value because the coroutine outlives the call; the engine is held
// by reference and must outlast it.
rc::Routine LoadSceneBehindBar(rc::Engine& engine, std::string sceneName, rc::Ref<rc::Image> bar) {
    co_await rc::waitFrame();
    auto* scenes = engine.findSystem<rc::SceneManager>();
    if (!scenes) co_return;
    rc::SceneOperationPtr load = scenes->loadSceneAsync(sceneName, false);
    while (!load->isDone()) {
        if (LoaderFrame(load->progress(), bar.get())) load->setAllowSceneActivation(true);
        co_await rc::waitFrame();
    }
}

rc::Routine LoadSceneByIndex(rc::Engine& engine, int buildIndex) {
    if (auto* scenes = engine.findSystem<rc::SceneManager>()) scenes->loadSceneByIndex(buildIndex);
    co_await rc::waitFrame();
}

}  // namespace game
