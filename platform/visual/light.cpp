/*
 * Publishes the light's three fields by name and, on awake, warns about a kind other than
 * "directional" without changing it or stopping.
 */
#include "platform/visual/light.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void Light::describe(TypeBuilder<Light>& t) {
    t.field("kind", &Light::kind)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity);
}

void Light::awake() {
    if (!isDirectional())
        log(LogLevel::Warning, object().path(),
            fmt::format("Light.kind \"{}\" is not drawn; only \"directional\"", kind));
}

}  // namespace rc
