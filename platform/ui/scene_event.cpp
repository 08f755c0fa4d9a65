/*
 * Fires an event to its scene-wired bindings first, then to code listeners kept in subscription
 * order. Code listeners are tracked by id rather than by position, so the list can change while it
 * is being walked.
 */
#include "platform/ui/scene_event.h"

#include <algorithm>

#include "platform/ui/binding_list.h"

namespace rc {

void SceneEvent::describe(TypeBuilder<SceneEvent>& t) {
    t.field("listeners", &SceneEvent::listeners).optional();
    t.method("Invoke", static_cast<void (SceneEvent::*)()>(&SceneEvent::invoke));
}

void SceneEvent::invoke() {
    // A listener may destroy the event's scene; keep this alive for the walk.
    auto keep = weak_from_this().lock();
    runBindings(listeners);
    const std::vector<Subscription> ids = [this] {
        std::vector<Subscription> v;
        for (auto& l : code_) v.push_back(l.id);
        return v;
    }();
    for (Subscription id : ids) {
        // Looked up afresh for each id, because an earlier call may have added or erased entries
        // and invalidated iterators into code_.
        auto it = std::find_if(code_.begin(), code_.end(),
                               [id](const CodeListener& l) { return l.id == id; });
        if (it == code_.end()) continue;
        auto call = it->call;  // the listener may unsubscribe itself
        call();
    }
}

SceneEvent::Subscription SceneEvent::subscribe(std::function<void()> listener) {
    // Calling an empty std::function throws, so it is refused here with the reserved id 0.
    if (!listener) return 0;
    // Ids count up and are not handed out again after removal, so a stale id cannot remove a later
    // listener.
    const Subscription id = nextId_++;
    code_.push_back({id, std::move(listener)});
    return id;
}

bool SceneEvent::unsubscribe(Subscription id) {
    auto it = std::find_if(code_.begin(), code_.end(),
                           [id](const CodeListener& l) { return l.id == id; });
    if (it == code_.end()) return false;
    code_.erase(it);
    return true;
}

}  // namespace rc
