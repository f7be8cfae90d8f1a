#pragma once
#include "engine/core/reflected.h"
#include "engine/timeline/playable.h"
#include "engine/timeline/timeline_categories.h"

namespace exhibit {

class GameObject;
class PlayableGraph;
template <class C>
class TypeBuilder;

// What a timeline clip stores: something that creates the clip's playable
// when a director builds its graph.
class IPlayableAsset {
 public:
  virtual ~IPlayableAsset() = default;
  // Creates the clip's playable in `graph`. Exposed references resolve
  // through graph.resolver(); `owner` is the director's object.
  virtual Playable createPlayable(PlayableGraph& graph, GameObject* owner) = 0;
};

// Base of clip assets that pair with a behaviour class: the asset holds the
// authored fields and, in createPlayable, creates a fresh behaviour in the
// graph and hands it the resolved references and plain values:
//
//   Playable SendMessageAsset::createPlayable(PlayableGraph& graph, GameObject*) {
//     Playable p = graph.create<SendMessagePlayable>();
//     p.behaviour<SendMessagePlayable>()->Initialize(m_TargetObject.resolve(graph.resolver()), m_MethodName);
//     return p;
//   }
class PlayableAsset : public Reflected, public IPlayableAsset {
 public:
  static void describe(TypeBuilder<PlayableAsset>& t);
};

}  // namespace exhibit
