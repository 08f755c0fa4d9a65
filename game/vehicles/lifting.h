#pragma once
// A forklift's sliding fork, moved up and down between its height limits while a button is
// held (see fork_slide.h).

#include "game/vehicles/fork_slide.h"

namespace game {

class lifting : public rc::Behaviour<lifting, ForkSlider> {
public:
    static constexpr const char* kTypeName = "lifting";
    static void describe(rc::TypeBuilder<lifting>&) {}
};

}  // namespace game
