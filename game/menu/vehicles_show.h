#pragma once
// The vehicle showcase: one camera view per vehicle, stepped through left and right with
// wrap-around. The vehicle shown is remembered for the run of the program.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace game {

class VehiclesShow : public rc::Behaviour<VehiclesShow> {
public:
    static constexpr const char* kTypeName = "VehiclesShow";
    static void describe(rc::TypeBuilder<VehiclesShow>& t);

    /// Index into cams of the vehicle shown; kept across openings and scene loads.
    static inline rc::ProcessStatic<int> count{0};

    rc::Ref<rc::Object> MainPanel;          ///< shown again by the back button
    rc::Ref<rc::Object> MainTransform;      ///< the menu's backdrop, hidden meanwhile
    std::vector<rc::Ref<rc::Object>> cams;  ///< one view per vehicle

    void LEFT();
    void RIGHT();
    void BackBtn();

    void onEnable() override;

private:
    void show();
};

}  // namespace game
