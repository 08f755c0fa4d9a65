#pragma once
// Saved ints as the staging and tutorial scripts read and write them: through the settings
// store of the running program, and harmless in a program without one (a tool, a test).

#include "platform/core/component.h"

namespace game {

/// A saved int, 0 when absent or when the program has no store.
int savedInt(const rc::Component& from, const char* key);
/// Writes a saved int, if the program has a store.
void saveInt(const rc::Component& from, const char* key, int value);

}  // namespace game
