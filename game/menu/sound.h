#pragma once
// A sound that plays for as long as a button is held.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class Sound : public rc::Behaviour<Sound> {
public:
    static constexpr const char* kTypeName = "Sound";
    static void describe(rc::TypeBuilder<Sound>& t);

    rc::Ref<rc::Object> obj;  ///< carries the audio source

    void OnPressed();
    void OnReleased();
};

}  // namespace game
