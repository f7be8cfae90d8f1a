/*
 * Swaps the material of a bound object's mesh renderer according to the weights of the clips on a
 * track. The track supplies the mixer, each clip supplies a playable made from its template, and
 * the mixer reads every input's weight and material on each processed frame. The fallback material
 * is captured on the first frame that finds a renderer, and afresh after the graph stops.
 */
#include "behaviour/timeline/change_material_track.h"

#include "behaviour/common/approx.h"

namespace exhibit {

void ChangeMaterialBehaviour::describe(TypeBuilder<ChangeMaterialBehaviour>& t) {
  t.name("ChangeMaterialBehaviour")
      .base<PlayableBehaviour>()
      .field<&ChangeMaterialBehaviour::m_targetMaterial>("m_targetMaterial")
          .about("the material shown while this clip dominates");
}

Playable ChangeMaterialClip::createPlayable(PlayableGraph& graph, GameObject*) { return graph.create(templ); }

void ChangeMaterialClip::describe(TypeBuilder<ChangeMaterialClip>& t) {
  t.name("ChangeMaterialClip")
      .base<PlayableAsset>()
      .field<&ChangeMaterialClip::templ>("template")
          .about("template behaviour; a new one is created with every clip, and the scene author sets its `m_targetMaterial`");
}

namespace {

// Puts `material` in slot 0. A renderer without slots that is to show no
// material keeps having none, rather than gaining an empty slot.
void show(MeshRenderer& renderer, Material* material) {
  if (!material && renderer.sharedMaterials().empty()) return;
  renderer.setSharedMaterial(material);
}

}  // namespace

MeshRenderer* ChangeMaterialMixerBehaviour::rendererOf(GameObject& bound) {
  // A failed lookup is not remembered: while the object has no mesh renderer each call searches
  // again, so one added later is found.
  if (rendererOwner_.get() != &bound || !renderer_) {
    rendererOwner_ = Ref<GameObject>(&bound);
    renderer_ = Ref<MeshRenderer>(bound.getComponent<MeshRenderer>());
  }
  return renderer_.get();
}

void ChangeMaterialMixerBehaviour::processFrame(Playable mixer, const FrameData&, Object* playerData) {
  GameObject* bound = dynamic_cast<GameObject*>(playerData);
  m_TrackingBinding = Ref<GameObject>(bound);
  if (!bound) return;
  // The track has nothing to show on without a mesh renderer.
  MeshRenderer* renderer = rendererOf(*bound);
  if (!renderer) return;

  // This has to come before any call to show, or the capture would pick up a clip's material
  // instead of the renderer's own.
  if (!m_FirstFrameHappened) {
    m_DefaultMaterial = renderer->sharedMaterial();
    m_FirstFrameHappened = true;
  }

  float greatestWeight = 0.0f;
  float totalWeight = 0.0f;
  int activeInputs = 0;
  const int inputs = mixer.inputCount();
  for (int i = 0; i < inputs; ++i) {
    const float weight = mixer.inputWeight(i);
    const auto* clip = mixer.input(i).behaviour<ChangeMaterialBehaviour>();
    // Strictly greater, so of two inputs at 0.5 the first stays, and an input at weight 0 shows
    // nothing.
    if (weight > greatestWeight) {
      show(*renderer, clip ? clip->m_targetMaterial : nullptr);
      greatestWeight = weight;
    }
    totalWeight += weight;
    if (!approximately(weight, 0.0f)) ++activeInputs;
  }

  // A lone active clip keeps its material even at weight 0.2, where the 0.8 left over would
  // otherwise bring the default back.
  if (activeInputs == 1) return;
  // Weights 0.3 and 0.2 leave 0.5, more than 0.3, so the default returns; 0.4 and 0.4 leave 0.2,
  // so the first clip stays. With all weights at 0, 1 exceeds 0 and the default returns too.
  if (1.0f - totalWeight > greatestWeight) show(*renderer, m_DefaultMaterial);
}

void ChangeMaterialMixerBehaviour::onGraphStop(Playable) { m_FirstFrameHappened = false; }

void ChangeMaterialMixerBehaviour::describe(TypeBuilder<ChangeMaterialMixerBehaviour>& t) {
  using C = ChangeMaterialMixerBehaviour;
  t.name("ChangeMaterialMixerBehaviour")
      .base<PlayableBehaviour>()
      .field<&C::m_DefaultMaterial>("m_DefaultMaterial")
          .about("the renderer's material captured on the first processed frame; shown when no clip dominates")
      .field<&C::m_TrackingBinding>("m_TrackingBinding")
          .about("the object the track is bound to, refreshed every frame")
      .field<&C::m_FirstFrameHappened>("m_FirstFrameHappened")
          .about("the default material has been captured for this run of the graph");
}

Playable ChangeMaterialTrack::createMixer(PlayableGraph& graph, GameObject*, int inputCount) {
  return graph.create<ChangeMaterialMixerBehaviour>(inputCount);
}

const TypeInfo* ChangeMaterialTrack::clipType() const { return TypeOf<ChangeMaterialClip>::info; }

void ChangeMaterialTrack::describe(TypeBuilder<ChangeMaterialTrack>& t) {
  t.name("ChangeMaterialTrack").base<TrackAsset>();
}

}  // namespace exhibit
