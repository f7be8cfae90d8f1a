/*
 * Lets a clip on a timeline pause or play a director. Each asset stores an exposed reference,
 * resolves it through the graph's resolver while creating the playable, and hands the result to
 * Initialize; the playable acts when its clip begins to play. The pause and play pairs differ only
 * in the call they make on the director.
 */
#include "behaviour/timeline/director_clips.h"

#include "engine/timeline/playable_graph.h"

namespace exhibit {

void TimelinePausePlayable::onBehaviourPlay(Playable, const FrameData&) {
  // The reference is read at play time, so a director that is gone or was never resolved makes the
  // clip do nothing.
  if (Director* d = _director.get()) d->pause();
}

void TimelinePausePlayable::describe(TypeBuilder<TimelinePausePlayable>& t) {
  t.name("TimelinePausePlayable")
      .base<PlayableBehaviour>()
      .field<&TimelinePausePlayable::_director>("_director")
          .about("the director this clip pauses or plays, resolved at graph start");
}

void TimelinePlayPlayable::onBehaviourPlay(Playable, const FrameData&) {
  if (Director* d = _director.get()) d->play();
}

void TimelinePlayPlayable::describe(TypeBuilder<TimelinePlayPlayable>& t) {
  t.name("TimelinePlayPlayable")
      .base<PlayableBehaviour>()
      .field<&TimelinePlayPlayable::_director>("_director")
          .about("the director this clip pauses or plays, resolved at graph start");
}

Playable TimelinePauseAsset::createPlayable(PlayableGraph& graph, GameObject*) {
  Playable p = graph.create<TimelinePausePlayable>();
  // Until Initialize runs, _director is empty and the clip would have no effect when played.
  p.behaviour<TimelinePausePlayable>()->Initialize(m_Director.resolve(graph.resolver()));
  return p;
}

void TimelinePauseAsset::describe(TypeBuilder<TimelinePauseAsset>& t) {
  t.name("TimelinePauseAsset")
      .base<PlayableAsset>()
      .field<&TimelinePauseAsset::m_Director>("m_Director")
          .about("exposed reference to the director to pause or play");
}

Playable TimelinePlayAsset::createPlayable(PlayableGraph& graph, GameObject*) {
  Playable p = graph.create<TimelinePlayPlayable>();
  p.behaviour<TimelinePlayPlayable>()->Initialize(m_Director.resolve(graph.resolver()));
  return p;
}

void TimelinePlayAsset::describe(TypeBuilder<TimelinePlayAsset>& t) {
  t.name("TimelinePlayAsset")
      .base<PlayableAsset>()
      .field<&TimelinePlayAsset::m_Director>("m_Director")
          .about("exposed reference to the director to pause or play");
}

}  // namespace exhibit
