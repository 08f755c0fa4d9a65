#pragma once
// Registration of this folder's component classes and named statics.

#include "platform/core/reflection.h"
#include "platform/core/static_fields.h"

namespace game {

void registerMenuComponents(rc::Registry& registry);
void registerMenuStatics(rc::StaticFields& statics);

}  // namespace game
