#pragma once

namespace exhibit {
class Registry;

// Registers every engine type, asset table and service, folder by folder.
void registerEngineTypes(Registry& registry);

// One explicit list per folder.
void registerCoreTypes(Registry& registry);
void registerInputTypes(Registry& registry);
void registerPhysicsTypes(Registry& registry);
void registerRenderTypes(Registry& registry);
void registerAudioTypes(Registry& registry);
void registerAnimationTypes(Registry& registry);
void registerTimelineTypes(Registry& registry);
void registerFsmTypes(Registry& registry);
void registerUiTypes(Registry& registry);
void registerWidgetTypes(Registry& registry);
void registerTextTypes(Registry& registry);
void registerGestureTypes(Registry& registry);
}  // namespace exhibit
