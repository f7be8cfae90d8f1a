#pragma once
#include <string>
#include <vector>

#include "engine/core/reflected.h"
#include "engine/timeline/playable.h"
#include "engine/timeline/timeline_categories.h"
#include "engine/timeline/timeline_clip.h"

namespace exhibit {

class GameObject;
class PlayableGraph;
struct TypeInfo;
template <class C>
class TypeBuilder;

// A track of a timeline: its name (what a director's trackBindings key on)
// and its clips. The track's mixer receives the clips' playables as inputs,
// input i being clips[i], and sees every input's weight on each frame.
class TrackAsset : public Reflected {
 public:
  std::string name;
  std::vector<TimelineClip> clips;

  // Creates the track's mixer with `inputCount` inputs. The default is a
  // plain node without behaviour; a track with blending logic returns
  // graph.create<ItsMixerBehaviour>(inputCount).
  virtual Playable createMixer(PlayableGraph& graph, GameObject* owner, int inputCount);
  // The clip asset type this track holds (it or a subtype), or null for any.
  virtual const TypeInfo* clipType() const { return nullptr; }

  static void describe(TypeBuilder<TrackAsset>& t);
};

// The general-purpose track: holds clips of any asset type, no mixer logic.
class PlayableTrack : public TrackAsset {
 public:
  static void describe(TypeBuilder<PlayableTrack>& t);
};

}  // namespace exhibit
