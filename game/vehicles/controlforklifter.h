#pragma once
// A forklift's sliding fork, moved up and down between its height limits while a button is
// held (see fork_slide.h).

#include "game/vehicles/fork_slide.h"

namespace game {

class controlforklifter : public rc::Behaviour<controlforklifter, ForkSlider> {
public:
    static constexpr const char* kTypeName = "controlforklifter";
    static void describe(rc::TypeBuilder<controlforklifter>&) {}
};

}  // namespace game
