#pragma once
// Registration of the services' component classes and set-up of their systems.

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/services/advertising.h"
#include "platform/services/clipboard.h"
#include "platform/services/url_opener.h"

namespace rc {

/// Adds NavigationHud, NavigationMarker, MinimapController, MinimapMarker, Joystick,
/// DriveButton, MeshExplosion and MeshDebris.
void registerServiceComponents(Registry& registry);

struct ServiceOptions {
    UrlOpener::Mode urlMode = UrlOpener::Mode::RecordOnly;  ///< the windowed client: Launch
    AdvertisingConfig advertising;
    std::unique_ptr<Clipboard> clipboard;  ///< empty: a RecordingClipboard
};

/// Adds Analytics, Advertising, UrlOpener, QuitRequest, BackKey and Share to the engine.
/// Add the SettingsStore too (before or after) for analytics to reach the save file.
void addServiceSystems(Engine& engine, ServiceOptions options = {});

}  // namespace rc
