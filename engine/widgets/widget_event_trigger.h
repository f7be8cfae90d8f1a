#pragma once
#include "engine/core/authored_event.h"
#include "engine/core/component.h"

namespace exhibit {

// Runs authored events on the widget toolkit's tap notifications of its
// object: `onPress` on "OnPress" true, `onRelease` on "OnPress" false,
// `onClick` on "OnClick". Lets scene data react to taps on 3D objects
// without a component of its own.
class WidgetEventTrigger : public Component {
 public:
  AuthoredEvent onPress;
  AuthoredEvent onRelease;
  AuthoredEvent onClick;

  void OnPress(bool pressed);
  void OnClick();

  static void describe(TypeBuilder<WidgetEventTrigger>& t);
};

}  // namespace exhibit
