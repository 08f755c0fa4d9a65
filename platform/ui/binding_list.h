#pragma once
// Running a list of scene-wired method calls (a button's onClick, a scene event's
// listeners). The list is copied first: a handler may rewire, disable or destroy the very
// widget whose list is running. A binding whose target was destroyed is skipped.

#include <vector>

#include "platform/core/value.h"

namespace rc {

/// Runs each binding in order; returns how many reached a live target with that method.
int runBindings(const std::vector<Binding>& bindings);

}  // namespace rc
