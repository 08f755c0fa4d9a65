#pragma once
// A heap drawn smaller as loads are dug from it. The game keeps how many loads have gone in
// a number field of one of its own components (read by name through reflection, so the
// look needs nothing of the game's code); while `carried` shows, a load on its way (a full
// bucket) counts too. The heap and everything under it are drawn lower and a little
// narrower about the object's origin, down to `smallest` of their height once all `loads`
// are gone. Data only: the client applies it, and the heap's volumes and state stay as the
// game keeps them.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace rc {

class Object;

class DugHeap : public Behaviour<DugHeap> {
public:
    static constexpr const char* kTypeName = "DugHeap";
    static void describe(TypeBuilder<DugHeap>& t);

    Ref<Object> source;      ///< the object whose component counts the loads taken
    std::string component;   ///< that component's type name, e.g. "MudJaw"
    std::string field;       ///< its number field of loads taken, e.g. "num"
    Ref<Object> carried;     ///< optional: shown while a taken load is on its way
    int loads = 4;           ///< loads in the heap when it is whole, 1 or more
    float smallest = 0.25f;  ///< height share left when every load is gone, 0..1

    /// Loads taken so far, 0..loads: the field's value plus one while `carried` shows. A
    /// source without the component or field reads 0 (awake has said so).
    float taken() const;
    /// How the look is scaled now: 1 whole, down to (0.5 + smallest / 2, smallest, same).
    Vec3 lookScale() const;

    /// Reports a source without the named component or number field, and loads below 1,
    /// with the object's path.
    void awake() override;

private:
    const Component* counter() const;
};

}  // namespace rc
