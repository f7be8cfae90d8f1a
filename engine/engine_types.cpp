#include "engine/engine_types.h"

#include "engine/core/registry.h"

namespace exhibit {

void registerEngineTypes(Registry& registry) {
  // Order matters: base types before the types that derive from them, and
  // services in the order they run within a frame phase.
  registerCoreTypes(registry);
  registerInputTypes(registry);
  registerPhysicsTypes(registry);
  registerRenderTypes(registry);
  registerAudioTypes(registry);
  registerAnimationTypes(registry);
  registerTimelineTypes(registry);
  registerFsmTypes(registry);
  registerUiTypes(registry);
  registerWidgetTypes(registry);
  registerTextTypes(registry);
  registerGestureTypes(registry);
}

}  // namespace exhibit
