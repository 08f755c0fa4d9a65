#include "platform/visual/light.h"

#include <cstdio>

#include "platform/core/object.h"

namespace rc {

void Light::describe(TypeBuilder<Light>& t) {
    t.field("kind", &Light::kind)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity);
}

void Light::awake() {
    if (!isDirectional())
        std::fprintf(stderr, "roadcrew: %s: Light.kind \"%s\" is not drawn; only \"directional\"\n",
                     object().path().c_str(), kind.c_str());
}

}  // namespace rc
