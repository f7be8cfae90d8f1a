/*
 * Registers the timeline playables, clip assets and track with the given registry, one family at a
 * time. Within a family, the types that get created come before the asset or track that creates
 * them.
 */
#include "behaviour/behaviour_types.h"
#include "behaviour/timeline/change_material_track.h"
#include "behaviour/timeline/director_clips.h"
#include "behaviour/timeline/fsm_timeline_event.h"
#include "behaviour/timeline/send_message_clips.h"
#include "behaviour/timeline/toggle_clips.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerBehaviourTimelineTypes(Registry& registry) {
  // Behaviours first: the assets create them by type.
  registry.add<SendMessagePlayable>();
  registry.add<SendMessageBoolPlayable>();
  registry.add<SendMessageFloatPlayable>();
  registry.add<SendMessageIntPlayable>();
  registry.add<SendMessageStringPlayable>();
  registry.add<SendMessageAsset>();
  registry.add<SendMessageBoolAsset>();
  registry.add<SendMessageFloatAsset>();
  registry.add<SendMessageIntAsset>();
  registry.add<SendMessageStringAsset>();

  registry.add<TimelinePausePlayable>();
  registry.add<TimelinePlayPlayable>();
  registry.add<TimelinePauseAsset>();
  registry.add<TimelinePlayAsset>();

  registry.add<ToggleColliderPlayable>();
  registry.add<ToggleComponentPlayable>();
  registry.add<ToggleMeshRenderPlayable>();
  registry.add<ToggleColliderAsset>();
  registry.add<ToggleComponentAsset>();
  registry.add<ToggleMeshRenderAsset>();

  // The mixer may follow the clip, which creates only ChangeMaterialBehaviour, but it stays ahead
  // of the track, whose createMixer creates it.
  registry.add<ChangeMaterialBehaviour>();
  registry.add<ChangeMaterialClip>();
  registry.add<ChangeMaterialMixerBehaviour>();
  registry.add<ChangeMaterialTrack>();

  // One entry is enough here: the same type serves as the stored clip and as the running
  // behaviour.
  registry.add<fsmTimelineEvent>();
}

}  // namespace exhibit
