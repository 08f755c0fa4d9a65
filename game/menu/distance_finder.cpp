/*
 * Scales an object by its distance from a centre mark and, for the entry whose level_no equals the
 * stored unlocked level, scrolls a strip towards a goal position. onEnable() reads the progress
 * and arms the scroll; update() then measures the distance once per frame and passes it to both
 * steps through the distance field.
 */
#include "game/menu/distance_finder.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/state/saved_progress.h"
#include "platform/store/settings_store.h"

namespace game {

void DistanceFinder::describe(rc::TypeBuilder<DistanceFinder>& t) {
    t.field("level_no", &DistanceFinder::level_no)
        .field("selected_no", &DistanceFinder::selected_no)
        .field("distance", &DistanceFinder::distance)
        .field("centre", &DistanceFinder::centre)
        .field("max1", &DistanceFinder::max1)
        .field("max2", &DistanceFinder::max2)
        .field("max3", &DistanceFinder::max3)
        .field("zoomValue1", &DistanceFinder::zoomValue1)
        .field("zoomValue2", &DistanceFinder::zoomValue2)
        .field("zoomValue3", &DistanceFinder::zoomValue3)
        .field("speed", &DistanceFinder::speed)
        .field("movingSpeed", &DistanceFinder::movingSpeed)
        .field("is_move", &DistanceFinder::is_move)
        .field("minivaluetomovingstop", &DistanceFinder::minivaluetomovingstop)
        .field("contant", &DistanceFinder::contant)
        .field("lastleftpostion", &DistanceFinder::lastleftpostion)
        .field("is_used_ownspeed", &DistanceFinder::is_used_ownspeed);
}

void DistanceFinder::onEnable() {
    auto* store = engine().findSystem<rc::SettingsStore>();
    const int unlocked = store ? store->getInt(saved::kUnlockedLevels) : 0;
    selected_no = unlocked;
    if (unlocked == level_no) is_move = true;
    // The speed grows with progress: 5 unlocked levels give 0.5, 20 give 2.
    if (!is_used_ownspeed) movingSpeed = static_cast<float>(unlocked) / 10.0f;
}

rc::Vec3 DistanceFinder::targetScale(float d) const {
    if (d >= 0 && d <= max1) return zoomValue1;
    if (d > max1 && d <= max2) return zoomValue2;
    if (d > max2 && d <= max3) return zoomValue3;
    return rc::Vec3(0, 0, 0);
}

void DistanceFinder::update() {
    rc::Object* mark = centre.get();
    if (!mark) return;
    distance = glm::distance(transform().position(), mark->transform().position());
    const float dt = engine().time().deltaTime();
    if (distance != 0) scaleStep(dt);
    if (is_move) scrollStep(dt);
}

void DistanceFinder::scaleStep(float dt) {
    const rc::Vec3 target = targetScale(distance);
    const rc::Vec3 current = transform().localScale();
    if (target == rc::Vec3(0, 0, 0) && current == rc::Vec3(0, 0, 0)) return;
    // Covers a share of the remaining gap: speed 5 and a 0.02 s frame give a tenth. The clamp
    // makes a long frame land on the target instead of overshooting it.
    const float t = std::clamp(dt * speed, 0.0f, 1.0f);
    transform().setLocalScale(current + (target - current) * t);
}

void DistanceFinder::scrollStep(float dt) {
    if (level_no != selected_no) return;
    // Once this entry is close enough to the mark, the scroll disarms itself and stays off until
    // is_move is set again, as onEnable() does.
    if (distance < minivaluetomovingstop) {
        is_move = false;
        return;
    }
    rc::Object* strip = contant.get();
    rc::Object* goal = lastleftpostion.get();
    if (!strip || !goal) return;
    const float t = std::clamp(dt * movingSpeed, 0.0f, 1.0f);
    const rc::Vec3 current = strip->transform().position();
    strip->transform().setPosition(current + (goal->transform().position() - current) * t);
}

}  // namespace game
