#pragma once
// The analytics sink: custom events with named integer parameters ("Level Complete" with
// "Level Complete by User" = 5). Every event is kept in memory for the scenario runner and,
// when the engine has a SettingsStore, appended to the save database's event table.
//
// The store is looked up on each event, so a store added after this system is still used.
// A nameless event or a nameless parameter is refused with a message (stderr and
// lastError()) and recorded nowhere; the game itself never sends one.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace rc {

using EventParams = std::vector<std::pair<std::string, int>>;

struct AnalyticsEvent {
    std::string name;
    EventParams params;  ///< in the order given
    double time = 0;     ///< unscaled seconds since the program started

    /// The parameter's value, or nothing if the event has no such parameter.
    std::optional<int> param(std::string_view key) const;
};

class Analytics : public EngineSystem {
public:
    explicit Analytics(Engine& engine) : engine_(engine) {}

    /// Sends a custom event. False if it was refused (see above).
    bool customEvent(std::string name, EventParams params = {});

    /// Every accepted event since start (or clear()), oldest first.
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    /// The newest event of that name, with param == value when a param is given.
    const AnalyticsEvent* findLast(std::string_view name) const;
    const AnalyticsEvent* findLast(std::string_view name, std::string_view param, int value) const;
    /// Forgets the in-memory log; what reached the store stays there.
    void clear() { events_.clear(); }
    const std::string& lastError() const { return lastError_; }

private:
    Engine& engine_;
    std::vector<AnalyticsEvent> events_;
    std::string lastError_;
};

}  // namespace rc
