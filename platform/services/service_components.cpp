/*
 * Registers the component classes with the registry and adds the service systems to an engine;
 * neither function calls the other.
 */
#include "platform/services/service_components.h"

#include "platform/input/key_hint.h"
#include "platform/services/analytics.h"
#include "platform/services/back_key.h"
#include "platform/services/drive_button.h"
#include "platform/services/joystick.h"
#include "platform/services/mesh_debris.h"
#include "platform/services/mesh_explosion.h"
#include "platform/services/minimap_controller.h"
#include "platform/services/minimap_marker.h"
#include "platform/services/navigation_hud.h"
#include "platform/services/navigation_marker.h"
#include "platform/services/quit_request.h"
#include "platform/services/share.h"

namespace rc {

void registerServiceComponents(Registry& registry) {
    registry.add<NavigationHud>();
    registry.add<NavigationMarker>();
    registry.add<MinimapController>();
    registry.add<MinimapMarker>();
    registry.add<Joystick>();
    registry.add<MeshExplosion>();
    registry.add<MeshDebris>();
    registry.add<DriveButton>();
    // KeyHint comes from platform/input but is registered here with the rest.
    registry.add<KeyHint>();
}

void addServiceSystems(Engine& engine, ServiceOptions options) {
    engine.addSystem<Analytics>(engine);
    engine.addSystem<Advertising>(engine, options.advertising);
    engine.addSystem<UrlOpener>(options.urlMode);
    engine.addSystem<QuitRequest>();
    engine.addSystem<BackKey>();
    // ServiceOptions holds the clipboard in a unique_ptr, so it is taken by value and the pointer
    // moved on to Share, which replaces a null one with a RecordingClipboard.
    engine.addSystem<Share>(engine, std::move(options.clipboard));
}

}  // namespace rc
