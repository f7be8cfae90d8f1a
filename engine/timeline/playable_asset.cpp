/*
 * Registers the abstract bases of clip assets and creates the playable of a behaviour that is its
 * own asset.
 */
#include "engine/timeline/playable_asset.h"

#include "engine/core/type_builder.h"
#include "engine/timeline/basic_playable_behaviour.h"

namespace exhibit {

void PlayableAsset::describe(TypeBuilder<PlayableAsset>& t) {
  t.name("engine.PlayableAsset").category(kClipAssetCategory).abstract();
}

Playable BasicPlayableBehaviour::createPlayable(PlayableGraph& graph, GameObject*) {
  // The graph owns the clone, so state changed during a run stays out of the stored clip.
  return graph.adopt(clone());
}

void BasicPlayableBehaviour::describe(TypeBuilder<BasicPlayableBehaviour>& t) {
  t.name("engine.BasicPlayableBehaviour").category(kClipAssetCategory).base<PlayableBehaviour>().abstract();
}

}  // namespace exhibit
