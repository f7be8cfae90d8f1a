#pragma once
#include "engine/core/type_builder.h"
#include "engine/timeline/director.h"
#include "engine/timeline/exposed_ref.h"
#include "engine/timeline/playable_asset.h"
#include "engine/timeline/playable_behaviour.h"

namespace exhibit {

// TimelinePausePlayable: when its clip starts playing, pauses `_director`
// (often another timeline's, possibly its own). Works outside play mode too,
// so a previewed timeline still stops where it is told to.
class TimelinePausePlayable : public PlayableBehaviour {
 public:
  Ref<Director> _director;

  void Initialize(Director* playableDirector) { _director = Ref<Director>(playableDirector); }
  void onBehaviourPlay(Playable playable, const FrameData& info) override;

  static void describe(TypeBuilder<TimelinePausePlayable>& t);
};

// TimelinePlayPlayable: when its clip starts playing, plays `_director`.
class TimelinePlayPlayable : public PlayableBehaviour {
 public:
  Ref<Director> _director;

  void Initialize(Director* playableDirector) { _director = Ref<Director>(playableDirector); }
  void onBehaviourPlay(Playable playable, const FrameData& info) override;

  static void describe(TypeBuilder<TimelinePlayPlayable>& t);
};

// The stored pause clip: the director to pause, as an exposed reference.
class TimelinePauseAsset : public PlayableAsset {
 public:
  ExposedRef<Director> m_Director;

  Playable createPlayable(PlayableGraph& graph, GameObject* owner) override;

  static void describe(TypeBuilder<TimelinePauseAsset>& t);
};

// The stored play clip: the director to play, as an exposed reference.
class TimelinePlayAsset : public PlayableAsset {
 public:
  ExposedRef<Director> m_Director;

  Playable createPlayable(PlayableGraph& graph, GameObject* owner) override;

  static void describe(TypeBuilder<TimelinePlayAsset>& t);
};

}  // namespace exhibit
