#pragma once

namespace exhibit {
class Registry;

// Registers the behaviour layer's types, folder by folder.
void registerBehaviourTypes(Registry& registry);
void registerCommonTypes(Registry& registry);
void registerViewTypes(Registry& registry);
void registerLearningTypes(Registry& registry);
void registerLocalizationTypes(Registry& registry);
void registerSceneTypes(Registry& registry);
void registerBehaviourTimelineTypes(Registry& registry);
void registerBehaviourFsmTypes(Registry& registry);

// Registers every engine and behaviour type into the global registry, once.
void registerAllTypes();
}  // namespace exhibit
