/*
 * Builds the playables that switch a collider, a component or a mesh renderer at the two ends of a
 * clip, and describes the fields of playables and assets alike. Each asset resolves its exposed
 * reference through the graph's resolver, creates a playable and passes it the target with the two
 * enabled states. The component asset takes an extra step, because a reference to a whole object
 * resolves to its transform and another component has to be picked.
 */
#include "behaviour/timeline/toggle_clips.h"

#include "engine/core/transform.h"

namespace exhibit {

void ToggleColliderPlayable::describe(TypeBuilder<ToggleColliderPlayable>& t) {
  using C = ToggleColliderPlayable;
  // The start and end states are separate fields, so a clip can also leave its target enabled, or
  // disabled, at both ends.
  t.name("ToggleColliderPlayable")
      .base<PlayableBehaviour>()
      .field<&C::_collider>("_collider")
          .about("the collider the clip switches, resolved at graph start")
      .field<&C::_enabledOnStart>("_enabledOnStart")
          .about("whether it is enabled when the clip starts")
      .field<&C::_enabledOnEnd>("_enabledOnEnd")
          .about("whether it is enabled when the clip ends");
}

void ToggleComponentPlayable::describe(TypeBuilder<ToggleComponentPlayable>& t) {
  using C = ToggleComponentPlayable;
  t.name("ToggleComponentPlayable")
      .base<PlayableBehaviour>()
      .field<&C::_component>("_component")
          .about("the component the clip switches, resolved at graph start")
      .field<&C::_enabledOnStart>("_enabledOnStart")
          .about("whether it is enabled when the clip starts")
      .field<&C::_enabledOnEnd>("_enabledOnEnd")
          .about("whether it is enabled when the clip ends");
}

void ToggleMeshRenderPlayable::describe(TypeBuilder<ToggleMeshRenderPlayable>& t) {
  using C = ToggleMeshRenderPlayable;
  t.name("ToggleMeshRenderPlayable")
      .base<PlayableBehaviour>()
      .field<&C::_renderer>("_renderer")
          .about("the mesh renderer the clip switches, resolved at graph start")
      .field<&C::_enabledOnStart>("_enabledOnStart")
          .about("whether it is enabled when the clip starts")
      .field<&C::_enabledOnEnd>("_enabledOnEnd")
          .about("whether it is enabled when the clip ends");
}

Playable ToggleColliderAsset::createPlayable(PlayableGraph& graph, GameObject*) {
  Playable p = graph.create<ToggleColliderPlayable>();
  // The resolved target goes straight in with no test here, so an unresolved reference still
  // yields a playable.
  p.behaviour<ToggleColliderPlayable>()->Initialize(m_Collider.resolve(graph.resolver()), m_EnabledOnStart,
                                                    m_EnabledOnEnd);
  return p;
}

void ToggleColliderAsset::describe(TypeBuilder<ToggleColliderAsset>& t) {
  using C = ToggleColliderAsset;
  t.name("ToggleColliderAsset")
      .base<PlayableAsset>()
      .field<&C::m_Collider>("m_Collider")
          .about("exposed reference to the collider the clip switches")
      .field<&C::m_EnabledOnStart>("m_EnabledOnStart")
          .about("enable it when the clip starts")
      .field<&C::m_EnabledOnEnd>("m_EnabledOnEnd")
          .about("enable it when the clip ends");
}

// Settles which component to switch before creating the playable. On an object with a transform, a
// collider and a renderer, in that order, a plain object reference gives the collider, naming the
// renderer gives the renderer, and naming the transform gives null.
Playable ToggleComponentAsset::createPlayable(PlayableGraph& graph, GameObject*) {
  Component* component = m_Component.resolve(graph.resolver());
  // A null component fails this cast too, so an unresolved reference skips the search and is
  // passed on as null.
  if (dynamic_cast<Transform*>(component)) {
    // A plain "#id" names the object: its first component after the
    // transform, the first one the scene file lists. A transform named
    // outright ("#id:engine.Transform") has no enabled flag to switch.
    const SceneBinding* binding = graph.resolver().exposedBinding(m_Component.exposedName);
    // The object stays null when the binding is missing or names a component, which turns an
    // explicitly named transform into no target.
    GameObject* object = binding && !binding->component ? binding->gameObject() : nullptr;
    // Cleared before the search, so an object holding nothing but its transform ends with null and
    // not with the transform.
    component = nullptr;
    if (object)
      for (const auto& candidate : object->components())
        if (!dynamic_cast<Transform*>(candidate.get())) {
          // The first match wins, so the order of the object's components decides the target.
          component = candidate.get();
          break;
        }
  }
  Playable p = graph.create<ToggleComponentPlayable>();
  p.behaviour<ToggleComponentPlayable>()->Initialize(component, m_EnabledOnStart, m_EnabledOnEnd);
  return p;
}

void ToggleComponentAsset::describe(TypeBuilder<ToggleComponentAsset>& t) {
  using C = ToggleComponentAsset;
  t.name("ToggleComponentAsset")
      .base<PlayableAsset>()
      .field<&C::m_Component>("m_Component")
          .about("exposed reference to the component the clip switches")
      .field<&C::m_EnabledOnStart>("m_EnabledOnStart")
          .about("enable it when the clip starts")
      .field<&C::m_EnabledOnEnd>("m_EnabledOnEnd")
          .about("enable it when the clip ends");
}

Playable ToggleMeshRenderAsset::createPlayable(PlayableGraph& graph, GameObject*) {
  Playable p = graph.create<ToggleMeshRenderPlayable>();
  // There is no search as in ToggleComponentAsset: whatever the reference resolves to is used as
  // it is.
  p.behaviour<ToggleMeshRenderPlayable>()->Initialize(m_Renderer.resolve(graph.resolver()), m_EnabledOnStart,
                                                      m_EnabledOnEnd);
  return p;
}

void ToggleMeshRenderAsset::describe(TypeBuilder<ToggleMeshRenderAsset>& t) {
  using C = ToggleMeshRenderAsset;
  t.name("ToggleMeshRenderAsset")
      .base<PlayableAsset>()
      .field<&C::m_Renderer>("m_Renderer")
          .about("exposed reference to the mesh renderer the clip switches")
      .field<&C::m_EnabledOnStart>("m_EnabledOnStart")
          .about("enable it when the clip starts")
      .field<&C::m_EnabledOnEnd>("m_EnabledOnEnd")
          .about("enable it when the clip ends");
}

}  // namespace exhibit
