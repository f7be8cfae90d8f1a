#pragma once
#include <memory>

#include "engine/timeline/playable_asset.h"
#include "engine/timeline/playable_behaviour.h"
#include "engine/timeline/playable_graph.h"

namespace exhibit {

// A clip that is at once its asset and its behaviour: the instance stored in
// the timeline is the template, and each graph build plays a copy of it, so
// what a behaviour changes at run time never leaks into the stored clip.
// Derive through BasicPlayable<YourClass>, which supplies the copy:
//
//   class fsmTimelineEvent : public BasicPlayable<fsmTimelineEvent> { ... };
class BasicPlayableBehaviour : public PlayableBehaviour, public IPlayableAsset {
 public:
  Playable createPlayable(PlayableGraph& graph, GameObject* owner) override;
  // A copy of this clip as a behaviour of its own class.
  virtual std::unique_ptr<PlayableBehaviour> clone() const = 0;

  static void describe(TypeBuilder<BasicPlayableBehaviour>& t);
};

template <class Derived>
class BasicPlayable : public BasicPlayableBehaviour {
 public:
  std::unique_ptr<PlayableBehaviour> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace exhibit
