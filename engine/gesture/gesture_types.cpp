/*
 * Adds the drag component to the registry it is handed.
 */
#include "engine/gesture/gesture_types.h"

#include "engine/core/registry.h"
#include "engine/gesture/drag_translate.h"

namespace exhibit {

void registerGestureTypes(Registry& registry) { registry.add<DragTranslate>(); }

}  // namespace exhibit
