#include "app/session.h"

#include <cmath>

#include "app/registry.h"
#include "platform/core/process_state.h"
#include "platform/store/settings_store.h"

namespace app {

Session::Session(const std::string& savePath) {
    rc::resetProcessState();
    engine_ = std::make_unique<rc::Engine>();
    engine_->addSystem<rc::SettingsStore>(savePath);
}

Session::~Session() {
    // Components go before the systems they talk to; the store flushes as it closes.
    engine_->clearScene();
}

rc::SettingsStore& Session::store() { return engine_->system<rc::SettingsStore>(); }

const rc::StaticFields& Session::statics() const { return staticFields(); }

bool Session::launch(std::string& error) {
    error = "the scene files are not built yet";
    return false;
}

bool Session::startLevel(int level, std::string& error) {
    if (const rc::StaticField* f = staticFields().find("General.CurrentLevel")) {
        if (!f->set(rc::Value(level), error)) return false;
    }
    error = "the scene files are not built yet";
    return false;
}

void Session::frame(double seconds) { engine_->frame(seconds); }

void Session::advance(double seconds, int fps) {
    const long frames = std::lround(seconds * fps);
    for (long i = 0; i < frames; ++i) engine_->frame(1.0 / fps);
}

std::string Session::sceneName() const { return ""; }

}  // namespace app
