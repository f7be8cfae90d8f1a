#pragma once
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/timeline/exposed_ref.h"
#include "engine/timeline/playable_asset.h"
#include "engine/timeline/playable_behaviour.h"
#include "engine/timeline/playable_graph.h"

namespace exhibit {

// Toggle clips switch one enabled flag for the span of a clip: the start
// value when the clip starts playing, the end value when it stops playing
// (the playhead leaves it, or the timeline pauses or stops). Both writes are
// unconditional; nothing restores the flag the target had before, and a
// target that did not resolve (or is gone) is left alone.

// ToggleColliderPlayable: the collider can or cannot be hit while the clip plays.
class ToggleColliderPlayable : public PlayableBehaviour {
 public:
  Ref<Collider> _collider;
  bool _enabledOnStart = false;
  bool _enabledOnEnd = false;

  void Initialize(Collider* collider, bool enabledOnStart, bool enabledOnEnd) {
    _collider = Ref<Collider>(collider);
    _enabledOnStart = enabledOnStart;
    _enabledOnEnd = enabledOnEnd;
  }
  void onBehaviourPlay(Playable, const FrameData&) override {
    if (Collider* t = _collider.get()) t->setEnabled(_enabledOnStart);
  }
  void onBehaviourPause(Playable, const FrameData&) override {
    if (Collider* t = _collider.get()) t->setEnabled(_enabledOnEnd);
  }
  static void describe(TypeBuilder<ToggleColliderPlayable>& t);
};

// ToggleComponentPlayable: switches the enabled flag of one component only;
// its object and the object's other components stay as they are.
class ToggleComponentPlayable : public PlayableBehaviour {
 public:
  Ref<Component> _component;
  bool _enabledOnStart = false;
  bool _enabledOnEnd = false;

  void Initialize(Component* component, bool enabledOnStart, bool enabledOnEnd) {
    _component = Ref<Component>(component);
    _enabledOnStart = enabledOnStart;
    _enabledOnEnd = enabledOnEnd;
  }
  void onBehaviourPlay(Playable, const FrameData&) override {
    if (Component* t = _component.get()) t->setEnabled(_enabledOnStart);
  }
  void onBehaviourPause(Playable, const FrameData&) override {
    if (Component* t = _component.get()) t->setEnabled(_enabledOnEnd);
  }
  static void describe(TypeBuilder<ToggleComponentPlayable>& t);
};

// ToggleMeshRenderPlayable: shows or hides a mesh; its collider is untouched,
// so a hidden part still takes rays unless a collider toggle goes with it.
class ToggleMeshRenderPlayable : public PlayableBehaviour {
 public:
  Ref<MeshRenderer> _renderer;
  bool _enabledOnStart = false;
  bool _enabledOnEnd = false;

  void Initialize(MeshRenderer* renderer, bool enabledOnStart, bool enabledOnEnd) {
    _renderer = Ref<MeshRenderer>(renderer);
    _enabledOnStart = enabledOnStart;
    _enabledOnEnd = enabledOnEnd;
  }
  void onBehaviourPlay(Playable, const FrameData&) override {
    if (MeshRenderer* t = _renderer.get()) t->setEnabled(_enabledOnStart);
  }
  void onBehaviourPause(Playable, const FrameData&) override {
    if (MeshRenderer* t = _renderer.get()) t->setEnabled(_enabledOnEnd);
  }
  static void describe(TypeBuilder<ToggleMeshRenderPlayable>& t);
};

class ToggleColliderAsset : public PlayableAsset {
 public:
  ExposedRef<Collider> m_Collider;
  bool m_EnabledOnStart = false;
  bool m_EnabledOnEnd = false;

  Playable createPlayable(PlayableGraph& graph, GameObject* owner) override;
  static void describe(TypeBuilder<ToggleColliderAsset>& t);
};

// The component reference names one component ("#id:Type" in the director's
// bindings); a plain "#id" names the object's first component after its
// transform (which has no enabled flag to switch).
class ToggleComponentAsset : public PlayableAsset {
 public:
  ExposedRef<Component> m_Component;
  bool m_EnabledOnStart = false;
  bool m_EnabledOnEnd = false;

  Playable createPlayable(PlayableGraph& graph, GameObject* owner) override;
  static void describe(TypeBuilder<ToggleComponentAsset>& t);
};

class ToggleMeshRenderAsset : public PlayableAsset {
 public:
  ExposedRef<MeshRenderer> m_Renderer;
  bool m_EnabledOnStart = false;
  bool m_EnabledOnEnd = false;

  Playable createPlayable(PlayableGraph& graph, GameObject* owner) override;
  static void describe(TypeBuilder<ToggleMeshRenderAsset>& t);
};

}  // namespace exhibit
