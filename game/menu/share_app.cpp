/*
 * Hands the two texts to the platform's share service after a click sound; without that service a
 * press only clicks.
 */
#include "game/menu/share_app.h"

#include "game/menu/build_config.h"
#include "game/menu/menu_common.h"
#include "platform/services/share.h"

namespace game {

void ShareApp::describe(rc::TypeBuilder<ShareApp>& t) {
    t.field("subject", &ShareApp::subject)
        .field("body", &ShareApp::body)
        .method("shareText", &ShareApp::shareText);
}

// These are starting values: both members are registered fields, so scene data can replace them.
ShareApp::ShareApp() : subject(buildConfig().shareSubject), body(buildConfig().shareBody) {}

void ShareApp::shareText() {
    menu::playClickSound(engine());
    if (auto* share = engine().findSystem<rc::Share>()) share->share(subject, body);
}

}  // namespace game
