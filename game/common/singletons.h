#pragma once
// The game's singletons: the one level controller, hint panel, vehicle-slot switch, patch
// holders and unloading spots of a mission, and the panel switch, mission list and reward
// manager of the menu. Other scripts reach each through its class's static handle, read
// one way: `UIScript::instance.get()` is the controller or nullptr.
//
// Each handle is set by its own script (`instance = refAs<T>()`) and reads as null before
// that, once the script is gone and after a process-state reset. The handles are kept here,
// over forward-declared classes, so that reaching a singleton ties no folder to the folder
// of the script it names; each class's `instance` is its entry here under its own name.
//
// The mission's verdict and the hints go through here as well: a level without a
// controller or a hint panel plays on rather than crashing.

#include <initializer_list>
#include <string>

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace game {

class UIScript;

/// A weak handle to the one script of type T in the running scene. It holds the script as a
/// component, so the operations here reach it without T's class; `get()` gives it as a T
/// where T's header is included.
template <class T>
class SingletonHandle {
public:
    /// Set by the script itself, when it is created or before its first frame.
    SingletonHandle& operator=(const rc::Ref<T>& script) {
        handle_ = rc::Ref<rc::Component>(script);
        return *this;
    }
    /// The script, or nullptr.
    T* get() const { return static_cast<T*>(component()); }
    /// The script as a component, or nullptr.
    rc::Component* component() const { return handle_.get().get(); }

private:
    rc::ProcessStatic<rc::Ref<rc::Component>> handle_;
};

/// The handle of the singleton of type T; its class names it `instance` (`Instance` in the
/// menu's mission list and reward manager).
template <class T>
inline SingletonHandle<T> singletonHandle;

/// Ends the mission in success through the level controller (`SuccessFunction`), if the
/// level has one.
void reportSuccess();
/// Shows `text` on the hint panel for `seconds` scaled seconds, if the level has one.
void showHint(const std::string& text, float seconds);

/// The level index being played (`General.CurrentLevel`).
int currentLevel();
/// The level index is one of `levels`.
bool levelIs(std::initializer_list<int> levels);

}  // namespace game
