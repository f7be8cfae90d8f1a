#pragma once
#include "engine/core/authored_event.h"
#include "engine/core/component.h"
#include "engine/core/event_data.h"

namespace exhibit {

// A clickable UI element: a click on it (or a submit while it is selected)
// invokes `onClick`, as authored in scene data.
class UiButton : public Component {
 public:
  AuthoredEvent onClick;

  void OnPointerClick(const PointerEventData& data);
  void OnSubmit(const PointerEventData& data);

  static void describe(TypeBuilder<UiButton>& t);
};

}  // namespace exhibit
