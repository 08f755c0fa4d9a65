#pragma once
// Two colliders that overlap or touch, in no particular order.

namespace rc {

class Collider;

struct ColliderPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
};

}  // namespace rc
