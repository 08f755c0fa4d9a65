#pragma once
// The index of the mission being played (0..24). It lives for the whole run of the
// program, is never saved, and keeps its value across scene loads. Only mission selection
// writes it; everything else reads it.

#include "platform/core/process_state.h"

namespace game {

class General {
public:
    /// Missions in the campaign: level indices 0 .. kLevelCount - 1.
    static constexpr int kLevelCount = 25;
    /// Highest level index.
    static constexpr int kLastLevel = kLevelCount - 1;

    /// The level index of the mission being played, or preselected by mission selection.
    static inline rc::ProcessStatic<int> CurrentLevel{0};
};

}  // namespace game
