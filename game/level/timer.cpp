#include "game/level/timer.h"

#include <cmath>
#include <cstdlib>

#include "game/level/ui_script.h"
#include "platform/core/engine.h"
#include "platform/services/advertising.h"
#include "platform/ui/text.h"

namespace game {

namespace {
// At least two digits, zero-padded, a minus sign in front of the padding.
std::string twoDigits(int v) {
    std::string digits = std::to_string(std::abs(v));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}
}  // namespace

void timer::describe(rc::TypeBuilder<timer>& t) {
    t.field("counter", &timer::counter).field("countdown", &timer::countdown);
}

std::string timer::format(float seconds) {
    const int minutes = static_cast<int>(seconds / 60.0f);
    const int rest = static_cast<int>(std::fmod(seconds, 60.0f));
    return twoDigits(minutes) + " : " + twoDigits(rest);
}

void timer::show() {
    if (rc::Text* text = countdown.get()) text->setText(format(counter));
}

void timer::start() { show(); }

void timer::update() {
    UIScript* controller = UIScript::instance->get();
    if (!controller || !controller->TIMER) return;
    counter -= engine().time().deltaTime();
    show();
    if (counter <= 0) controller->call("FailFunction");
}

void ads::start() {
    if (auto* glue = engine().findSystem<rc::Advertising>()) glue->requestInterstitial();
}

}  // namespace game
