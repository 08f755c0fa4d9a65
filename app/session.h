#pragma once
// One run of the game without a window: the engine with every platform system, the save,
// and the scene list. The headless runner, the scenario runner and the autopilot each
// drive one; the windowed client adds its window and renderer around one.

#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "app/object_path.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/static_fields.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/service_components.h"

namespace rc {
class SettingsStore;
}

namespace app {

/// The game's own scenes: "Splash" (build index 0), "Menu", "GamePlay".
const std::vector<rc::SceneEntry>& buildScenes();

/// The devices a session talks to. Left empty, a session is headless: silent audio,
/// links recorded rather than opened, a clipboard that only records.
struct SessionDevices {
    std::unique_ptr<rc::AudioBackend> audio;  ///< empty: the silent backend
    rc::ServiceOptions services;              ///< link mode, clipboard, advertising timing
};

/// How contacts arise: from Bullet's simulation (the game), or only from pairs that tests
/// put into the contact set (script tests whose fixtures stack objects at one spot).
enum class Physics { Simulated, InjectedOnly };

class Session {
public:
    /// Opens (or creates) the save at `savePath`; the process state is reset first, as a
    /// program start does. `scenes` replaces the game's build list (tests).
    explicit Session(const std::string& savePath,
                     const std::vector<rc::SceneEntry>& scenes = buildScenes(),
                     Physics physics = Physics::InjectedOnly, SessionDevices devices = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    rc::Engine& engine() { return *engine_; }
    rc::SettingsStore& store();
    /// The game's named statics ("General.CurrentLevel" …).
    const rc::StaticFields& statics() const;

    /// Starts as a player's launch does: the splash scene.
    bool launch(std::string& error);
    /// Starts straight in "GamePlay" at level index `level`.
    bool startLevel(int level, std::string& error);

    /// One frame of `seconds` real time.
    void frame(double seconds);
    /// Whole frames at `fps` covering `seconds`.
    void advance(double seconds, int fps);

    /// The running scene's name ("" before any scene is loaded).
    std::string sceneName() const;

    /// The last scene switch that failed while frames ran (Splash to Menu, a restart, back
    /// to the menu): "cannot load scene 'X':" and every error as file:line:col, the same
    /// list launch() and startLevel() give. Cleared by the call; empty if none.
    std::optional<std::string> takeLoadFailure();
    /// Whether such a failure is also printed to stderr as it happens (it is by default;
    /// the scenario runner reports it as the failure of its command instead).
    void printLoadFailures(bool print) { printLoadFailures_ = print; }

    /// Names of objects as the autopilot's steps resolve them, with what the scene-wide
    /// searches found kept while no object or component comes or goes: a campaign plays
    /// many short step lists on one session.
    ObjectPathResolver& paths() { return paths_; }

private:
    bool loadNow(const std::string& name, std::string& error);

    std::unique_ptr<rc::Engine> engine_;
    std::optional<std::string> loadFailure_;
    bool printLoadFailures_ = true;
    bool loadingNow_ = false;  // loadNow reports its own failure through its error
    ObjectPathResolver paths_;
};

}  // namespace app
