#pragma once
// The interstitial advertisement of a level: requested once, when its object starts.

#include "platform/core/component.h"

namespace game {

/// Requests an interstitial advertisement when its object starts.
class ads : public rc::Behaviour<ads> {
public:
    static constexpr const char* kTypeName = "ads";
    static void describe(rc::TypeBuilder<ads>&) {}
    void start() override;
};

}  // namespace game
