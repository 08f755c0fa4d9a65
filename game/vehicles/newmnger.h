#pragma once
// A second road-patch progress holder with its own handle. Nothing adds to its count (the
// bulldozer detector only lowers it), so it ends the mission only when it holds no patch.

#include <vector>

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace rc {
class Image;
}

namespace game {

class NEWMNGER : public rc::Behaviour<NEWMNGER> {
public:
    static constexpr const char* kTypeName = "NEWMNGER";
    static void describe(rc::TypeBuilder<NEWMNGER>& t);

    /// The holder of the running level, set before its first frame; null without one.
    static inline SingletonHandle<NEWMNGER>& instance = singletonHandle<NEWMNGER>;

    float totalPatches = 0;
    float patchesDone = 0;
    rc::Ref<rc::Image> progressBar;
    std::vector<rc::Ref<rc::Object>> patches;
    bool areaCompleted = false;
    bool flag = false;

    void start() override;
    void update() override;
};

}  // namespace game
