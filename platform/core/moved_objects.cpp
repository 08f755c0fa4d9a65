#include "platform/core/moved_objects.h"

#include "platform/core/object.h"

namespace rc {

void MovedObjects::setOn(bool on) {
    on_ = on;
    take(list_);
    list_.clear();
}

void MovedObjects::note(Transform& moved) {
    if (!on_) return;
    std::weak_ptr<Object> object = moved.object().weak_from_this();
    if (object.expired()) return;  // not yet in a scene: its colliders join afresh
    moved.moveNoted_ = true;
    list_.push_back({std::move(object), &moved.object()});
}

void MovedObjects::take(std::vector<Listed>& out) {
    // The flags are cleared as the list is handed over, so the next move lists it again.
    for (const Listed& l : list_)
        if (!l.ref.expired()) l.object->transform().moveNoted_ = false;
    if (&out != &list_) {
        out.swap(list_);
        list_.clear();
    }
}

}  // namespace rc
