#pragma once
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class DragTranslate;
class Scene;

// TranslateAct: the translate-mode toggle, one per scene. A tap switches
// between turning the model with the free orbit controller and moving it
// with a one-finger drag (the scene's touch-drag translation component),
// and shows an indicator while translate mode is on. The drag-and-drop
// state action reads `toggle` through Instance() when a drag ends.
class TranslateAct : public Component {
 public:
  Ref<GameObject> mhighlight;
  bool toggle = false;
  static inline Ref<TranslateAct> instance;

  static TranslateAct* Instance(Scene& scene);

  // Tap handler: flips the mode and applies it.
  void OnClick();
  // Applies the current mode: indicator, orbit pause, finger count.
  void TranslateAction();

  // Finger counts of the translation component in the two modes.
  static constexpr int kTranslateFingers = 1;
  static constexpr int kTurnFingers = 100;

  static void describe(TypeBuilder<TranslateAct>& t);

 private:
  DragTranslate* translation();
  Ref<DragTranslate> translation_;
};

}  // namespace exhibit
