#include "platform/core/process_state.h"

#include <map>

namespace rc {

namespace {
// Ordered by key, so statics reset in the order they were made.
std::map<size_t, std::function<void()>>& resets() {
    static std::map<size_t, std::function<void()>> all;
    return all;
}
size_t nextKey = 1;
}  // namespace

size_t detail::registerProcessReset(std::function<void()> reset) {
    const size_t key = nextKey++;
    resets().emplace(key, std::move(reset));
    return key;
}

void detail::unregisterProcessReset(size_t key) {
    resets().erase(key);
}

void resetProcessState() {
    for (auto& [key, reset] : resets()) reset();
}

}  // namespace rc
