#pragma once
// The road roller's movable tool: while raise or lower is held the tool closes a fixed
// fraction (`speed`, used within 0..1) of the remaining gap to the up or down marker each
// frame; on release it stays where it is. Lower wins while both were pressed in turn.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class Roller : public rc::Behaviour<Roller> {
public:
    static constexpr const char* kTypeName = "Roller";
    static void describe(rc::TypeBuilder<Roller>& t);

    float speed = 0.1f;           ///< fraction of the remaining distance per frame (0..1 used)
    rc::Ref<rc::Object> upPOS;    ///< raised position marker (world position)
    rc::Ref<rc::Object> downPOS;  ///< lowered position marker (world position)
    bool upFlag = false;          ///< the raise button is held
    bool downFlag = false;        ///< the lower button is held

    void OnPressed_UP() { upFlag = true, downFlag = false; }
    void OnPressed_Down() { upFlag = false, downFlag = true; }
    void OnReleased_UP() { upFlag = false; }
    void OnReleased_Down() { downFlag = false; }

    void start() override;
    void update() override;
};

}  // namespace game
