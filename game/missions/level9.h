#pragma once
// Level9: the crusher mission ends when enough rocks are crushed and something next enters
// the spot's volume: the crusher is stopped and the mission succeeds, once.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class Crusher;

class Level9 : public rc::Behaviour<Level9> {
public:
    static constexpr const char* kTypeName = "Level9";
    static void describe(rc::TypeBuilder<Level9>& t);

    rc::Ref<Crusher> cr;    ///< the crusher; its object carries the driving controller
    int counterTarget = 0;  ///< crushed rocks that complete the mission; 5 from the start
    bool flag = false;      ///< success has been reported

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
