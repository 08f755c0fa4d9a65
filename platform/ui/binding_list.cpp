/*
 * Walks a private copy, so the caller's vector may change or die once handlers start running.
 */
#include "platform/ui/binding_list.h"

namespace rc {

int runBindings(const std::vector<Binding>& bindings) {
    if (bindings.empty()) return 0;
    const std::vector<Binding> snapshot = bindings;
    int reached = 0;
    for (const Binding& b : snapshot)
        if (b.invoke()) ++reached;
    return reached;
}

}  // namespace rc
