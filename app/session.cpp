#include "app/session.h"

#include <cmath>
#include <cstdio>

#include "app/registry.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/world_sounds.h"
#include "platform/core/data_path.h"
#include "platform/core/process_state.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/service_components.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_system.h"

namespace app {

const std::vector<rc::SceneEntry>& buildScenes() {
    // Build index 0 is the scene a player's launch opens.
    static const std::vector<rc::SceneEntry> scenes = {
        {"Splash", rc::dataPath("assets/scenes/splash.yaml")},
        {"Menu", rc::dataPath("assets/scenes/menu.yaml")},
        {"GamePlay", rc::dataPath("assets/scenes/gameplay.yaml")},
    };
    return scenes;
}

Session::Session(const std::string& savePath, const std::vector<rc::SceneEntry>& scenes,
                 Physics physics, SessionDevices devices) {
    rc::resetProcessState();
    engine_ = std::make_unique<rc::Engine>();
    rc::Engine& e = *engine_;
    e.addSystem<rc::SettingsStore>(savePath);
    auto& world = e.addSystem<rc::PhysicsWorld>();
    if (physics == Physics::Simulated) rc::useBulletPhysics(world);
    e.addSystem<rc::TweenSystem>();
    // The world's own sounds (engines, steps, knocks) only where someone can hear them.
    const bool audible = devices.audio != nullptr;
    e.addSystem<rc::AudioSystem>(e, std::move(devices.audio));
    if (audible) e.addSystem<rc::WorldSounds>(e);
    e.addSystem<rc::UiSystem>(e);
    rc::addServiceSystems(e, std::move(devices.services));
    rc::SceneLoadOptions load;
    load.prefabDir = rc::dataPath("assets/prefabs");
    auto& manager = e.addSystem<rc::SceneManager>(e, componentRegistry(), load);
    manager.setBuildList(scenes);
    // A switch that fails keeps the old scene running; the player (or the test) still has
    // to hear why, with the same file:line:col list as a failed first load.
    manager.setErrorHandler([this, &manager](const std::string&, const rc::SceneErrors&) {
        if (loadingNow_) return;
        loadFailure_ = manager.lastError();
        if (printLoadFailures_) std::fprintf(stderr, "roadcrew: %s\n", loadFailure_->c_str());
    });
    // Headless runs wait for the loading thread at the end of each frame, so a run takes
    // the same frames on every machine.
    manager.setWaitForWorker(true);
}

Session::~Session() {
    // Components go before the systems they talk to; the store flushes as it closes.
    engine_->clearScene();
}

rc::SettingsStore& Session::store() {
    return engine_->system<rc::SettingsStore>();
}

const rc::StaticFields& Session::statics() const {
    return staticFields();
}

bool Session::loadNow(const std::string& name, std::string& error) {
    auto& scenes = engine_->system<rc::SceneManager>();
    loadingNow_ = true;
    const bool loaded = scenes.loadSceneNow(name);
    loadingNow_ = false;
    if (!loaded) {
        error = "scene \"" + name + "\" did not load:\n" + scenes.lastError();
        return false;
    }
    return true;
}

bool Session::launch(std::string& error) {
    const auto& list = engine_->system<rc::SceneManager>().buildList();
    if (list.empty()) return error = "the build has no scenes", false;
    return loadNow(list.front().name, error);
}

bool Session::startLevel(int level, std::string& error) {
    if (const rc::StaticField* f = staticFields().find("General.CurrentLevel")) {
        if (!f->set(rc::Value(level), error)) return false;
    }
    return loadNow("GamePlay", error);
}

void Session::frame(double seconds) {
    engine_->frame(seconds);
}

void Session::advance(double seconds, int fps) {
    const long frames = std::lround(seconds * fps);
    for (long i = 0; i < frames; ++i) engine_->frame(1.0 / fps);
}

std::optional<std::string> Session::takeLoadFailure() {
    std::optional<std::string> failure = std::move(loadFailure_);
    loadFailure_.reset();
    return failure;
}

std::string Session::sceneName() const {
    return engine_->system<rc::SceneManager>().activeSceneName();
}

}  // namespace app
