/*
 * Registers the timeline classes, the loader of the "timelines" table, the director service and
 * the scene check of track bindings. It may run for several registries in one process: types,
 * asset kind and service go into each, while the check is added on the first call alone.
 */
#include "engine/timeline/timeline_types.h"

#include "engine/core/registry.h"
#include "engine/data/scene_checks.h"
#include "engine/timeline/director.h"
#include "engine/timeline/director_service.h"
#include "engine/timeline/log_clip.h"
#include "engine/timeline/playable_asset.h"
#include "engine/timeline/timeline_loader.h"
#include "engine/timeline/track_binding_check.h"

namespace exhibit {

void registerTimelineTypes(Registry& registry) {
  // Bases first: subtypes read their base's registered info.
  registry.add<PlayableBehaviour>();
  registry.add<PlayableAsset>();
  registry.add<BasicPlayableBehaviour>();
  registry.add<TrackAsset>();
  registry.add<PlayableTrack>();
  registry.add<TimelineAsset>();
  registry.add<LogClip>();
  registry.add<Director>();
  registry.addAssetKind("timelines", &loadTimelineAsset);
  registry.addService<DirectorService>();
  static bool checkAdded = false;  // the check list is process-wide, registries are not
  if (!checkAdded) addSceneCheck(&checkTrackBindings);
  checkAdded = true;
}

}  // namespace exhibit
