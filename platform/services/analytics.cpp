/*
 * Checks a custom event, hands it to the settings store if the engine has one, then appends it to
 * an in-memory log that the lookups scan backwards for the newest match.
 */
#include "platform/services/analytics.h"

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace rc {

std::optional<int> AnalyticsEvent::param(std::string_view key) const {
    for (const auto& [k, v] : params)
        if (k == key) return v;
    return std::nullopt;
}

bool Analytics::customEvent(std::string name, EventParams params) {
    std::string problem;
    if (name.empty()) {
        problem = "an event without a name";
    } else {
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].first.empty())
                problem = "parameter " + std::to_string(i) + " of \"" + name + "\" has no name";
    }
    if (!problem.empty()) {
        lastError_ = "Analytics: refused " + problem;
        log(LogLevel::Warning, "", lastError_);
        return false;
    }
    // The store must come first, because the push below moves name and params out.
    if (auto* store = engine_.findSystem<SettingsStore>()) store->appendEvent(name, params);
    events_.push_back({std::move(name), std::move(params), engine_.time().unscaledTimePrecise()});
    return true;
}

// The pointer aims into events_, so a later customEvent() or clear() can invalidate it.
const AnalyticsEvent* Analytics::findLast(std::string_view name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

const AnalyticsEvent* Analytics::findLast(std::string_view name, std::string_view param,
                                          int value) const {
    // An event lacking the parameter yields nullopt, which never equals value, not even 0.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name && it->param(param) == value) return &*it;
    return nullptr;
}

}  // namespace rc
