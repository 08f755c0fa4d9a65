/*
 * Gives the mission scripts null-tolerant access to contact names, the patch progress bar and the
 * detectors' bars. Each bar function first resolves its image and then reads or writes it, so an
 * absent link along the way ends in 0 or in no action.
 */
#include "game/missions/mission_helpers.h"

#include "game/missions/bed_tilt.h"
#include "game/vehicles/manager.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

namespace game::mission {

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

namespace {
rc::Image* barImage(const rc::Ref<rc::Object>& bar) {
    rc::Object* c = childAt(bar, 0);
    return c ? c->getComponent<rc::Image>() : nullptr;
}
}  // namespace

// The bar's parent is switched, so everything under that panel appears and disappears with the
// bar.
void setProgressPanelActive(bool active) {
    Manager* holder = Manager::instance.get();
    rc::Image* bar = holder ? holder->progressBar.get() : nullptr;
    if (bar && bar->object().parent()) bar->object().parent()->setActive(active);
}

float progressFill() {
    Manager* holder = Manager::instance.get();
    rc::Image* bar = holder ? holder->progressBar.get() : nullptr;
    return bar ? bar->fillAmount() : 0.0f;
}

void pourRule(const rc::Collider& other, const rc::Ref<rc::Object>& load,
              const rc::Ref<rc::Object>& particles) {
    // Three outcomes: rear trigger with a tipped bed turns the effect on, any collider with an
    // untipped bed turns it off, and any other collider with a tipped bed leaves it as it was.
    const bool tipped = bedTippedOf(load);
    if (nameOf(other) == "DumperBackTrigger" && tipped)
        setActive(particles, true);
    else if (!tipped)
        setActive(particles, false);
}

float barFill(const rc::Ref<rc::Object>& bar) {
    rc::Image* image = barImage(bar);
    return image ? image->fillAmount() : 0.0f;
}

void setBarFill(const rc::Ref<rc::Object>& bar, float fill) {
    if (rc::Image* image = barImage(bar)) image->setFillAmount(fill);
}

}  // namespace game::mission
