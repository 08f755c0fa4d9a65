#pragma once
// Level3: shows the four heaps of a load object when its level starts.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class Level3 : public rc::Behaviour<Level3> {
public:
    static constexpr const char* kTypeName = "Level3";
    static void describe(rc::TypeBuilder<Level3>& t) { t.field("MudGO", &Level3::MudGO); }

    rc::Ref<rc::Object> MudGO;  ///< load object; children 0..3 shown before the first frame

    void start() override;
};

}  // namespace game
