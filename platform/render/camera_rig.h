#pragma once
// Where the client looks from. In order of preference:
//   1. an active camera placed inside another object (the last by depth): the walker's
//      camera, a mission's opening camera, the menu's backdrop and showcase views;
//   2. the chase camera of the vehicle whose VehicleCamera is enabled (the one the player
//      drives), following smoothly behind it; it stands in for the scene's top-level
//      camera;
//   3. the scene's top-level camera (the last active one by depth);
//   4. a chase camera behind the walker (the object tagged "Player") when the scene has
//      no camera;
//   5. an overview of the origin.
// The clear colour is the main scene camera's background, else a daytime sky.

#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace rc {
class Engine;
class Object;
}  // namespace rc

namespace rc::render {

struct View {
    Vec3 eye{0, 20, -30};
    Vec3 forward{0, -0.55f, 0.83f};  ///< unit
    Vec3 up{0, 1, 0};
    float fieldOfView = 60;  ///< vertical degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.52f, 0.7f, 0.88f, 1};
    enum class Source {
        VehicleChase,
        SceneCamera,
        WalkerChase,
        Overview
    } source = Source::Overview;
};

class CameraRig {
public:
    /// The view for this frame; `dt` real seconds smooth the chase cameras.
    View update(const Engine& engine, float dt);
    /// The vehicle the chase camera follows (or nullptr).
    Object* followed() const { return followed_.get(); }

private:
    View chase(const Object& target, float distance, float height, float lookAhead, float dt,
               View::Source source);

    Ref<Object> followed_;
    Vec3 eye_{0, 0, 0};
    bool haveEye_ = false;
};

}  // namespace rc::render
