/*
 * Registers the audio asset, component and services, and adds a scene check that reports each
 * clip's stored file problem at that clip's "file" entry under /assets/audio.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_checks.h"

namespace exhibit {

void registerAudioTypes(Registry& registry) {
  registry.add<AudioClip>();
  registry.add<AudioSource>();
  registry.addAssetKind(AudioClip::kKind, &loadAudioClipAsset);
  registry.addService<SoundLog>();
  registry.addService<AudioService>();
  // Scene checks are added globally, not to the registry passed in, so registering a second
  // registry must not list every problem twice.
  static bool checkAdded = false;
  if (!checkAdded) {
    checkAdded = true;
    addSceneCheck([](Scene& scene, std::vector<SceneProblem>& problems) {
      scene.assets().forEach<AudioClip>([&](const AudioClip& clip) {
        if (!clip.fileProblem.empty())
          problems.push_back({nullptr, pointerChild(pointerChild(pointerChild("/assets", "audio"), clip.name), "file"),
                              clip.fileProblem});
      });
    });
  }
}

}  // namespace exhibit
