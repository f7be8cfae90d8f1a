/*
 * Moves each active, enabled source on by the scaled frame time in the Animate phase, and after a
 * load logs one warning for every clip that carries a file problem, naming the clip and the
 * problem.
 */
#include "engine/audio/audio_service.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"

namespace exhibit {

void AudioService::onPhase(FramePhase phase, Scene& scene) {
  if (phase != FramePhase::Animate) return;
  const float dt = scene.time().deltaTime;
  for (Component* c : scene.componentsOf<AudioSource>())
    if (c->isActiveAndEnabled()) static_cast<AudioSource*>(c)->advance(dt);
}

void AudioService::onLoaded(Scene& scene) {
  scene.assets().forEach<AudioClip>([&](const AudioClip& clip) {
    if (!clip.fileProblem.empty())
      scene.log().warning("AudioClip '" + clip.name + "': " + clip.fileProblem + "; the clip plays silent");
  });
}

}  // namespace exhibit
