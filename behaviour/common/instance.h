#pragma once
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace exhibit {

// The singleton accessor behind the `Instance` of controllers:
//
//   static inline Ref<ZoomScript> instance;
//   static ZoomScript* Instance(Scene& scene) { return instanceOf(scene, instance); }
//
// `slot` is the class's static field. When it is empty, holds a component
// that has since been destroyed, or holds one from another scene, the scene
// is searched for the first component of T on an object active in the
// hierarchy (scene order) and the result, possibly none, is stored. The
// scene is passed in rather than kept globally, so that two scenes alive at
// once (a reload, tests) never see each other's controllers.
template <class T>
T* instanceOf(Scene& scene, Ref<T>& slot) {
  T* held = slot.get();
  if (held && &held->scene() == &scene) return held;
  slot = Ref<T>(TypeOf<T>::info ? scene.findFirst<T>() : nullptr);
  return slot.get();
}

}  // namespace exhibit
