#pragma once
// Crushing a rock against the crusher's body ("Crusher_New") while a roller runs: each
// physics step of contact costs the rock 0.008 health (125 steps for a whole rock), shows
// the effects and the sound; at 0 the rock is counted, shattered ("Explode") and destroyed.
// A contact that ends early leaves the rock with the health it has left.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class Crusher;

class ClickOrTapToExplode : public rc::Behaviour<ClickOrTapToExplode> {
public:
    static constexpr const char* kTypeName = "ClickOrTapToExplode";
    static void describe(rc::TypeBuilder<ClickOrTapToExplode>& t);

    /// Health lost per physics step of contact.
    static constexpr float kDamagePerStep = 0.008f;

    rc::Ref<Crusher> obj;  ///< the crusher
    bool flag = false;     ///< this rock's burst was counted, or the contact ended
    float healthVal = 0;   ///< the last health shown

    /// Sends "Explode" to the rock and its children and destroys the rock.
    void StartExplosion();

    void onCollisionEnter(rc::Collider& other) override;
    void onCollisionStay(rc::Collider& other) override;
    void onCollisionExit(rc::Collider& other) override;

private:
    bool crushing(const rc::Collider& other) const;
    void crushSound(bool on);
    void burst();
};

}  // namespace game
