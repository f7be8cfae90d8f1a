/*
 * Supplies the mixer of tracks that do not override createMixer, and registers the track types.
 */
#include "engine/timeline/track_asset.h"

#include "engine/core/type_builder.h"
#include "engine/timeline/playable_graph.h"

namespace exhibit {

Playable TrackAsset::createMixer(PlayableGraph& graph, GameObject*, int inputCount) {
  // The clips' weights still need inputs, even with no behaviour to read them.
  return graph.createEmpty(inputCount);
}

void TrackAsset::describe(TypeBuilder<TrackAsset>& t) {
  t.name("engine.TrackAsset").category(kTrackCategory).abstract();
}

void PlayableTrack::describe(TypeBuilder<PlayableTrack>& t) {
  t.name("engine.PlayableTrack").base<TrackAsset>();
}

}  // namespace exhibit
