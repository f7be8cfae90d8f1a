#pragma once
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/ui/pointer_event_data.h"

namespace exhibit {

// Sits on a UI element: while that element is pressed the clamped orbit
// controller is paused, so a finger on the element does not turn the model.
class RestrictOrbit : public Component {
 public:
  void OnPointerDown(const PointerEventData& data);
  void OnPointerUp(const PointerEventData& data);

  static void describe(TypeBuilder<RestrictOrbit>& t);
};

}  // namespace exhibit
