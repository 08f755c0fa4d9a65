#pragma once
// The objects whose local pose changed since the list was last taken. The physics step
// looks only under these for colliders that moved, instead of asking every collider at
// every step. The list is off until a consumer turns it on; while off nothing is noted.
// Each object is listed once until the list is taken.

#include <memory>
#include <vector>

namespace rc {

class Object;
class Transform;

class MovedObjects {
public:
    /// A listed object: `object` may be used while `ref` has not expired (reading that
    /// takes no share of the object, as a lock would).
    struct Listed {
        std::weak_ptr<Object> ref;
        Object* object = nullptr;
    };

    /// Starts (or stops) noting moves; the list starts empty either way.
    void setOn(bool on);
    bool on() const { return on_; }
    /// Lists the transform's object unless it is listed already (Transform's changes).
    void note(Transform& moved);
    /// Hands over the objects noted since the last take (some may be gone since) and starts
    /// a new list; `out` is replaced.
    void take(std::vector<Listed>& out);

private:
    bool on_ = false;
    std::vector<Listed> list_;
};

}  // namespace rc
