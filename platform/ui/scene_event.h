#pragma once
// A scene event: a list of method calls wired in the scene, fired by code (the rewarded
// advertisement relay fires one when the player has watched an advertisement to the end).
// Code may also listen, with subscribe()/unsubscribe().
//
// invoke() calls the scene listeners in order, then the code listeners in the order they
// subscribed. A code listener removed during an invoke is not called later in that invoke;
// one added during an invoke is first called by the next.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/value.h"

namespace rc {

class SceneEvent : public Behaviour<SceneEvent> {
public:
    static constexpr const char* kTypeName = "SceneEvent";
    static void describe(TypeBuilder<SceneEvent>& t);

    using Subscription = uint64_t;  ///< 0 is never a subscription

    std::vector<Binding> listeners;

    /// Calls every listener (scene ones first). Runs whether or not the component is active,
    /// as a plain event field would.
    void invoke();
    using Component::invoke;  // the delayed call by method name stays reachable
    /// True if a scene or code listener is attached (the game fires "if it has listeners").
    bool hasListeners() const { return !listeners.empty() || !code_.empty(); }

    Subscription subscribe(std::function<void()> listener);
    /// Removes a code listener; false if it was not subscribed.
    bool unsubscribe(Subscription id);

private:
    struct CodeListener {
        Subscription id;
        std::function<void()> call;
    };
    std::vector<CodeListener> code_;
    Subscription nextId_ = 1;
};

}  // namespace rc
