#pragma once
// A camera the client renders from: perspective settings and a depth that orders cameras
// (higher depth draws later, on top). Headless it is data only.

#include <vector>

#include "platform/core/component.h"

namespace rc {

class Engine;

class Camera : public Behaviour<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";
    static void describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60;                  ///< vertical, degrees, 1..179
    float nearClip = 0.3f;                   ///< metres, > 0
    float farClip = 1000;                    ///< metres, > nearClip
    float depth = 0;                         ///< draw order; higher draws later
    Color background{0.45f, 0.6f, 0.8f, 1};  ///< clear colour

    /// Reports settings the client cannot draw with, with the object's path.
    void awake() override;
};

/// Every active and enabled camera of the running scene, lowest depth first (the last one
/// is the main view).
std::vector<Camera*> activeCameras(const Engine& engine);

}  // namespace rc
