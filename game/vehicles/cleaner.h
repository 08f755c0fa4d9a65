#pragma once
// The road cleaner: the number of loose rocks it has collected.

#include "platform/core/component.h"

namespace game {

class Cleaner : public rc::Behaviour<Cleaner> {
public:
    static constexpr const char* kTypeName = "Cleaner";
    static void describe(rc::TypeBuilder<Cleaner>& t) { t.field("counter", &Cleaner::counter); }

    int counter = 0;  ///< rocks collected
};

}  // namespace game
