#pragma once
// Registration of the UI widget classes.

namespace rc {

class Registry;

/// Adds Canvas, RectTransform, Text, Image, Button, Scrollbar and SceneEvent.
void registerUiComponents(Registry& registry);

}  // namespace rc
