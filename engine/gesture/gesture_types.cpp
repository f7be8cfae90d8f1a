#include "engine/core/registry.h"
#include "engine/engine_types.h"
#include "engine/gesture/drag_translate.h"

namespace exhibit {

void registerGestureTypes(Registry& registry) { registry.add<DragTranslate>(); }

}  // namespace exhibit
