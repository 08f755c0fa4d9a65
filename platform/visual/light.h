#pragma once
// The scene's light for the client's forward renderer. Only directional lights are drawn:
// the light shines along its object's forward (+z) axis.

#include <string>

#include "platform/core/component.h"

namespace rc {

class Light : public Behaviour<Light> {
public:
    static constexpr const char* kTypeName = "Light";
    static void describe(TypeBuilder<Light>& t);

    std::string kind = "directional";  ///< the only kind drawn
    Color color;                       ///< linear RGB
    float intensity = 1;               ///< multiplier, usually 0..2

    bool isDirectional() const { return kind == "directional"; }

    /// Reports a light kind the client cannot draw, with the object's path.
    void awake() override;
};

}  // namespace rc
