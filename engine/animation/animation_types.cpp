/*
 * Makes the clip and component types, the loader for the clip table and the per-frame service
 * known to the given registry.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_service.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerAnimationTypes(Registry& registry) {
  registry.add<AnimationClip>();
  registry.add<Animation>();
  registry.addAssetKind(AnimationClip::kKind, &loadAnimationClipAsset);
  registry.addService<AnimationService>();
}

}  // namespace exhibit
