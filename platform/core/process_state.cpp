#include "platform/core/process_state.h"

#include <vector>

namespace rc {

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

void detail::registerProcessReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void resetProcessState() {
    for (auto& r : resets()) r();
}

}  // namespace rc
