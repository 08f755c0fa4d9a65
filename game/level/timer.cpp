#include "game/level/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "game/level/ui_script.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace game {

namespace {
// At least two digits, zero-padded, a minus sign in front of the padding.
std::string twoDigits(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}
}  // namespace

void timer::describe(rc::TypeBuilder<timer>& t) {
    t.field("counter", &timer::counter).field("countdown", &timer::countdown);
}

namespace {
// The whole minutes and the remaining whole seconds a counter shows.
std::pair<long long, long long> shownParts(float seconds) {
    // A counter set far beyond any mission (or to no number at all) still shows digits:
    // it is held to about 31 years, so the minutes always fit.
    constexpr double kShownLimit = 1e9;
    const double s = std::isnan(seconds)
                         ? 0.0
                         : std::clamp(static_cast<double>(seconds), -kShownLimit, kShownLimit);
    return {static_cast<long long>(s / 60.0), static_cast<long long>(std::fmod(s, 60.0))};
}

std::string formatParts(long long minutes, long long rest) {
    return twoDigits(minutes) + " : " + twoDigits(rest);
}
}  // namespace

std::string timer::format(float seconds) {
    const auto [minutes, rest] = shownParts(seconds);
    return formatParts(minutes, rest);
}

void timer::show() {
    rc::Text* text = countdown.get();
    if (!text) return;
    const auto [minutes, rest] = shownParts(counter);
    if (!hasShown_ || minutes != shownMinutes_ || rest != shownSeconds_) {
        shown_ = formatParts(minutes, rest);
        shownMinutes_ = minutes;
        shownSeconds_ = rest;
        hasShown_ = true;
    }
    text->setText(shown_);
}

void timer::start() {
    show();
}

void timer::update() {
    UIScript* controller = UIScript::instance.get();
    if (!controller || !controller->TIMER) return;
    counter -= engine().time().deltaTime();
    show();
    if (counter <= 0) controller->call("FailFunction");
}

}  // namespace game
