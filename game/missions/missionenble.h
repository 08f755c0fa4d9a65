#pragma once
// missionenble: shows a mission object only once the first-play driving tutorial has been
// finished ("gas2" saved as 2), and hides it otherwise.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class missionenble : public rc::Behaviour<missionenble> {
public:
    static constexpr const char* kTypeName = "missionenble";
    static void describe(rc::TypeBuilder<missionenble>& t);

    rc::Ref<rc::Object> mission;  ///< shown when the tutorial is done

    void start() override;
};

}  // namespace game
