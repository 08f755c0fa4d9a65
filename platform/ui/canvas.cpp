/*
 * Computes the factor that turns a canvas's reference units into screen pixels, and keeps the
 * canvas registered with the UI system while it is enabled. Without a UI system the reference size
 * doubles as the screen, so a valid one gives scale 1.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace rc {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceSize", &Canvas::referenceSize)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

Vec2 Canvas::screenSize() const {
    if (auto* ui = engine().findSystem<UiSystem>()) return ui->screenSize();
    return Vec2(referenceSize.x, referenceSize.y);
}

float Canvas::scaleFactor() const {
    const Vec2 screen = screenSize();
    if (!(screen.x > 0 && screen.y > 0)) return 0;
    if (!(referenceSize.x > 0 && referenceSize.y > 0) || !std::isfinite(referenceSize.x) ||
        !std::isfinite(referenceSize.y)) {
        if (!warnedBadReference_) {
            warnedBadReference_ = true;
            fmt::print(stderr,
                       "ui: canvas {} has referenceSize ({}, {}); both must be positive. "
                       "Laying it out at scale 1.\n",
                       object().path(), referenceSize.x, referenceSize.y);
        }
        return 1;
    }
    float match = matchWidthOrHeight;
    // NaN fails both comparisons and becomes 0, where std::clamp would let it through.
    match = match >= 1 ? 1.0f : (match > 0 ? match : 0.0f);
    const float lw = std::log2(screen.x / referenceSize.x);
    const float lh = std::log2(screen.y / referenceSize.y);
    // Blending logarithms gives a geometric mean: a 2400x1080 screen on a 1920x1080 reference has
    // ratios 1.25 and 1, so match 0.5 yields about 1.118.
    return std::exp2(lw + (lh - lw) * match);
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Walks to the top without stopping early, so the outermost canvas replaces nearer ones.
    for (const Object* o = object().parent(); o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>()) root = c;
    return *root;
}

void Canvas::onEnable() {
    if (auto* ui = engine().findSystem<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = engine().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace rc
