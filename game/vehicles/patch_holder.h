#pragma once
// What the three road-patch progress holders share: the patches are the holder's direct
// children, and the holder is done at 99 % of them (in single-precision arithmetic: 10
// patches need 10, 100 need 99, 200 need 198; a holder without patches is done at once).

#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

/// Patches done that complete a holder of `totalPatches`.
inline float patchThreshold(float totalPatches) {
    return totalPatches / 100.0f * 99.0f;
}

/// The holder's direct children, in order.
inline std::vector<rc::Ref<rc::Object>> collectPatches(rc::Object& holder) {
    std::vector<rc::Ref<rc::Object>> out;
    out.reserve(holder.childCount());
    for (size_t i = 0; i < holder.childCount(); ++i) out.push_back(holder.child(i)->ref());
    return out;
}

/// Start-up of a holder: no patch done yet, its children counted.
template <class Holder>
void startHolder(Holder& h) {
    h.patchesDone = 0;
    h.areaCompleted = false;
    h.patches = collectPatches(h.object());
    h.totalPatches = static_cast<float>(h.patches.size());
}

/// The once-only 99 % test; true on the frame it is reached.
template <class Holder>
bool reachHolder(Holder& h) {
    if (h.flag || h.patchesDone < patchThreshold(h.totalPatches)) return false;
    h.areaCompleted = true;
    h.flag = true;
    return true;
}

}  // namespace game
