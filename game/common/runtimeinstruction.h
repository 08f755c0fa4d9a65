#pragma once
// The hint panel: a line of guidance any script shows for a number of seconds.
//
// The panel's object carries the background image; its child 0 holds the hint's text and
// is active only while a hint shows. Each hint starts its own closing routine and none is
// cancelled, so the first one to come due closes the panel, whichever hint shows then.

#include <string>

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace game {

class runtimeinstruction : public rc::Behaviour<runtimeinstruction> {
public:
    static constexpr const char* kTypeName = "runtimeinstruction";
    static void describe(rc::TypeBuilder<runtimeinstruction>& t);

    /// The hint panel of the running mission; set before the panel's first frame.
    static inline SingletonHandle<runtimeinstruction>& instance =
        singletonHandle<runtimeinstruction>;

    /// Shows `tex` for `time` scaled seconds.
    void showins(std::string tex, float time);

    void start() override;

private:
    rc::Routine Close(float seconds);
};

}  // namespace game
