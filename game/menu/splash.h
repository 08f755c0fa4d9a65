#pragma once
// The splash scene: the privacy panel animates in shortly after start; closing it shows
// the loading indicator and, `time` seconds later, loads the "Menu" scene. The panel shows
// on every launch and closing it is the only way on.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class Splash : public rc::Behaviour<Splash> {
public:
    static constexpr const char* kTypeName = "Splash";
    static void describe(rc::TypeBuilder<Splash>& t);

    float time = 2;                    ///< seconds from closing the panel to loading the menu
    rc::Ref<rc::Object> privacyPanel;  ///< its Animator has "enablePanel" and "disablePanel"
    rc::Ref<rc::Object> Loading;       ///< shown once the panel is closed

    void Close();
    // Delayed calls by name.
    void EnablePrivacy();
    void LoadMenu();

    void awake() override;
};

}  // namespace game
