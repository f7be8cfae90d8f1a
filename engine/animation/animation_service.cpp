#include "engine/animation/animation_service.h"

#include "engine/animation/animation.h"
#include "engine/core/scene.h"

namespace exhibit {

void AnimationService::onPhase(FramePhase phase, Scene& scene) {
  if (phase != FramePhase::Animate) return;
  const float dt = scene.time().deltaTime;
  const auto& all = scene.componentsOf<Animation>();
  // A track that deactivates an object may change the list; index, not iterators.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->isActiveAndEnabled()) static_cast<Animation*>(all[i])->advance(dt);
}

}  // namespace exhibit
