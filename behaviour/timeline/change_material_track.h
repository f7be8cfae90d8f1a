#pragma once
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/timeline/playable_asset.h"
#include "engine/timeline/playable_behaviour.h"
#include "engine/timeline/playable_graph.h"
#include "engine/timeline/track_asset.h"

namespace exhibit {

// ChangeMaterialBehaviour: one clip of a material-change track; the material
// the bound renderer shows while this clip dominates.
class ChangeMaterialBehaviour : public PlayableBehaviour {
 public:
  Material* m_targetMaterial = nullptr;

  static void describe(TypeBuilder<ChangeMaterialBehaviour>& t);
};

// ChangeMaterialClip: the stored clip. Its `template` behaviour is copied
// into each graph. Clips on the track may overlap and cross-fade.
class ChangeMaterialClip : public PlayableAsset {
 public:
  ChangeMaterialBehaviour templ;  // "template"

  Playable createPlayable(PlayableGraph& graph, GameObject* owner) override;

  static void describe(TypeBuilder<ChangeMaterialClip>& t);
};

// ChangeMaterialMixerBehaviour: decides every frame which material slot 0 of
// the bound object's mesh renderer shows. The heaviest clip wins (ties go to
// the lower input); when no clip is active, or the weight left to no clip
// exceeds every clip's, the material captured on the run's first frame comes
// back. Materials are shared assets, written into the shared slot; nothing
// is copied, and nothing is allocated per frame.
class ChangeMaterialMixerBehaviour : public PlayableBehaviour {
 public:
  Material* m_DefaultMaterial = nullptr;
  Ref<GameObject> m_TrackingBinding;
  bool m_FirstFrameHappened = false;

  void processFrame(Playable mixer, const FrameData& info, Object* playerData) override;
  void onGraphStop(Playable mixer) override;

  static void describe(TypeBuilder<ChangeMaterialMixerBehaviour>& t);

 private:
  // The bound object's mesh renderer, looked up again only when the binding
  // changes or the renderer is gone.
  MeshRenderer* rendererOf(GameObject& bound);
  Ref<MeshRenderer> renderer_;
  Ref<GameObject> rendererOwner_;
};

// ChangeMaterialTrack: holds ChangeMaterialClip clips; bound (trackBindings)
// to a scene object that carries a mesh renderer.
class ChangeMaterialTrack : public TrackAsset {
 public:
  Playable createMixer(PlayableGraph& graph, GameObject* owner, int inputCount) override;
  const TypeInfo* clipType() const override;

  static void describe(TypeBuilder<ChangeMaterialTrack>& t);
};

}  // namespace exhibit
