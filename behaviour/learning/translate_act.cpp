/*
 * Switches one-finger dragging between turning the model and moving it. OnClick flips the mode and
 * TranslateAction pushes it to the indicator, the orbit controller and the drag component, so the
 * orbit is paused exactly when translation is enabled.
 */
#include "behaviour/learning/translate_act.h"

#include "behaviour/common/instance.h"
#include "behaviour/view/object_orbit.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/gesture/drag_translate.h"

namespace exhibit {

TranslateAct* TranslateAct::Instance(Scene& scene) { return instanceOf(scene, instance); }

DragTranslate* TranslateAct::translation() {
  // One translation component serves the whole scene: found on first use,
  // searched again only once it is gone.
  DragTranslate* held = translation_.get();
  if (!held) {
    held = scene().findFirst<DragTranslate>();
    translation_ = Ref<DragTranslate>(held);
  }
  return held;
}

void TranslateAct::OnClick() {
  toggle = !toggle;
  TranslateAction();
}

// Reads `toggle` without changing it, so it can be called again to reapply the mode. Each of the
// three receivers is optional and is skipped when absent.
void TranslateAct::TranslateAction() {
  if (GameObject* h = mhighlight.get()) h->setActive(toggle);
  if (ObjectOrbit* o = ObjectOrbit::Instance(scene())) o->orbitPaused = toggle;
  // Turning mode demands 100 fingers, a count no touch reaches, which keeps the drag component
  // idle without disabling it.
  if (DragTranslate* d = translation()) d->setRequiredFingerCount(toggle ? kTranslateFingers : kTurnFingers);
}

void TranslateAct::describe(TypeBuilder<TranslateAct>& t) {
  using C = TranslateAct;
  t.name("TranslateAct").base<Component>()
      .field<&C::mhighlight>("mhighlight")
          .about("indicator shown while translate mode is on")
      .field<&C::toggle>("toggle")
          .about("translate mode is on")
      .staticField("instance", &C::instance)
          .about("singleton cache of `Instance`")
      .op<&C::OnClick>("OnClick")
      .op<&C::TranslateAction>("TranslateAction");
}

}  // namespace exhibit
