#pragma once
// The keys screen of the settings: a row for each action a key can give, with its two key
// buttons. Pressing one waits for the next key (Escape keeps the old one); a key another
// action holds swaps over to it, so no key is lost. DEFAULT KEYS puts every key back. The
// keys are saved with the other settings as they change.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Text;
}

namespace game {

class KeyRemap : public rc::Behaviour<KeyRemap> {
public:
    static constexpr const char* kTypeName = "KeyRemap";
    static void describe(rc::TypeBuilder<KeyRemap>& t);

    rc::Ref<rc::Object> keysPanel;  ///< the keys screen; its key buttons are "Key<row>_<slot>"
    rc::Ref<rc::Text> status;       ///< what the last key press did, or the save's fault

    void OpenKeys();
    void CloseKeys();
    /// The key button of `row` (an action, in the screen's order) and `slot` (0, 1).
    void Listen(int row, int slot);
    void ResetKeys();

    void update() override;
    /// The settings closed (by BACK or Escape): the keys screen closes with them.
    void onDisable() override;

private:
    uint64_t shown_ = ~uint64_t{0};
};

}  // namespace game
