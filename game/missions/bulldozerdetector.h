#pragma once
// bulldozerdetector: a clearing detector on the bulldozer. Every "mud" piece it touches is
// removed and fills its bar by one ninetieth; the bar shows while the detector is inside a
// work area ("Newtag"). The mission succeeds, once, the frame the bar is exactly full.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class bulldozerdetector : public rc::Behaviour<bulldozerdetector> {
public:
    static constexpr const char* kTypeName = "bulldozerdetector";
    static void describe(rc::TypeBuilder<bulldozerdetector>& t);

    /// Added to the bar per piece: one ninetieth, in 32-bit float. Ninety of them, added one
    /// at a time and held to 0..1 by the image, reach exactly 1.
    static constexpr float kPerPiece = 0.01111111f;

    rc::Ref<rc::Object> bar;      ///< progress bar; its child 0 carries the filled image
    rc::Ref<rc::Object> paricle;  ///< the clearing effect
    bool compltetion = false;     ///< success has been reported

    void start() override;
    void update() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};

}  // namespace game
