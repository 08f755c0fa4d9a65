/*
 * Adds the UI component classes to the registry it is given, one call per class and with no state
 * of its own, so a new widget class needs its own line here.
 */
#include "platform/ui/ui_components.h"

#include "platform/core/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scene_event.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"

namespace rc {

void registerUiComponents(Registry& registry) {
    registry.add<Canvas>();
    registry.add<RectTransform>();
    registry.add<Text>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<Scrollbar>();
    registry.add<ScrollRect>();
    registry.add<SceneEvent>();
}

}  // namespace rc
