#pragma once
// A third road-patch progress holder of the same kind, with its own handle and the finished
// patch material. No script adds to its count: it ends the mission only when it holds no
// patch.

#include <string>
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

class mngernew : public rc::Behaviour<mngernew> {
public:
    static constexpr const char* kTypeName = "mngernew";
    static void describe(rc::TypeBuilder<mngernew>& t);

    /// The holder of the running level, set before its first frame; null without one.
    static inline SingletonHandle<mngernew>& instance = singletonHandle<mngernew>;

    std::string afterMat;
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
