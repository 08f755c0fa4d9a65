#pragma once
// dtectrock: a clearing detector that removes the pieces of its level and fills a bar for
// show (level index 10: "mud", 12: "Ejectmixer2", 14: "mud"). The mission itself is judged
// by counting the pieces left; in other levels the detector does nothing.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class dtectrock : public rc::Behaviour<dtectrock> {
public:
    static constexpr const char* kTypeName = "dtectrock";
    static void describe(rc::TypeBuilder<dtectrock>& t) { t.field("bar", &dtectrock::bar); }

    /// What a level clears: the pieces' tag and the bar's share per piece.
    struct Clearing {
        const char* tag;
        float perPiece;
    };
    /// The clearing of a level index, or nullptr where the detector does nothing.
    static const Clearing* clearingFor(int level);

    rc::Ref<rc::Object> bar;  ///< progress bar; its child 0 carries the filled image

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};

}  // namespace game
