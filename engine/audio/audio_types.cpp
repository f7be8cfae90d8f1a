/*
 * Enters the audio types, the clip loader and two services in the registry, the sound log ahead of
 * the service that advances the sources.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_log.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerAudioTypes(Registry& registry) {
  registry.add<AudioClip>();
  registry.add<AudioSource>();
  registry.addAssetKind(AudioClip::kKind, &loadAudioClipAsset);
  registry.addService<SoundLog>();
  registry.addService<AudioService>();
}

}  // namespace exhibit
