#include "game/missions/mission_helpers.h"

#include "game/level/runtimeinstruction.h"
#include "game/level/ui_script.h"
#include "game/missions/bed_tilt.h"
#include "game/state/general.h"
#include "game/vehicles/manager.h"
#include "platform/physics/collider.h"
#include "platform/services/navigation_hud.h"
#include "platform/ui/image.h"

namespace game::mission {

int level() {
    return General::CurrentLevel;
}

bool levelIs(std::initializer_list<int> levels) {
    const int current = level();
    for (int l : levels)
        if (l == current) return true;
    return false;
}

const std::string& nameOf(const rc::Collider& other) {
    return other.object().name();
}

bool nameIs(const rc::Collider& other, std::initializer_list<std::string_view> names) {
    const std::string& n = nameOf(other);
    for (std::string_view candidate : names)
        if (n == candidate) return true;
    return false;
}

bool isArrivingVehicle(const rc::Collider& other) {
    return nameIs(other, {"Body", "DumperTrigger", "Cube"});
}

void reportSuccess() {
    if (UIScript* ui = UIScript::instance->get()) ui->call("SuccessFunction");
}

void showHint(const std::string& text, float seconds) {
    if (runtimeinstruction* hints = runtimeinstruction::instance->get())
        hints->showins(text, seconds);
}

void addNavigationTarget(const rc::Ref<rc::Object>& vehicle, const rc::Ref<rc::Object>& target) {
    rc::Object* v = vehicle.get();
    rc::Object* t = target.get();
    if (!v || !t) return;
    if (auto* hud = v->getComponent<rc::NavigationHud>()) hud->addNavigationTarget(*t);
}

namespace {
void enableImage(rc::Object* o) {
    if (!o) return;
    if (auto* image = o->getComponent<rc::Image>()) image->setEnabled(true);
}
rc::Image* barImage(const rc::Ref<rc::Object>& bar) {
    rc::Object* c = childOf(bar, 0);
    return c ? c->getComponent<rc::Image>() : nullptr;
}
}  // namespace

void setProgressPanelActive(bool active) {
    Manager* holder = Manager::instance->get();
    rc::Image* bar = holder ? holder->progressBar.get() : nullptr;
    if (bar && bar->object().parent()) bar->object().parent()->setActive(active);
}

float progressFill() {
    Manager* holder = Manager::instance->get();
    rc::Image* bar = holder ? holder->progressBar.get() : nullptr;
    return bar ? bar->fillAmount() : 0.0f;
}

void pourRule(const rc::Collider& other, const rc::Ref<rc::Object>& load,
              const rc::Ref<rc::Object>& particles) {
    const bool tipped = bedTippedOf(load);
    if (nameOf(other) == "DumperBackTrigger" && tipped)
        setActive(particles, true);
    else if (!tipped)
        setActive(particles, false);
}

void showControl(const rc::Ref<rc::Object>& control) {
    rc::Object* c = control.get();
    if (!c) return;
    enableImage(c);
    enableImage(childOf(control, 0));
    enableImage(childOf(control, 1));
}

float barFill(const rc::Ref<rc::Object>& bar) {
    rc::Image* image = barImage(bar);
    return image ? image->fillAmount() : 0.0f;
}

void setBarFill(const rc::Ref<rc::Object>& bar, float fill) {
    if (rc::Image* image = barImage(bar)) image->setFillAmount(fill);
}

}  // namespace game::mission
