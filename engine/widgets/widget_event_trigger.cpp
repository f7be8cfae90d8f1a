/*
 * Turns two tap notifications into three authored events, and registers both the events and the
 * handlers by name.
 */
#include "engine/widgets/widget_event_trigger.h"

#include "engine/core/type_builder.h"

namespace exhibit {

// The conditional selects the member itself, not a copy, and one notification runs just one event.
void WidgetEventTrigger::OnPress(bool pressed) { (pressed ? onPress : onRelease).invoke(); }

void WidgetEventTrigger::OnClick() { onClick.invoke(); }

void WidgetEventTrigger::describe(TypeBuilder<WidgetEventTrigger>& t) {
  t.name("engine.WidgetEventTrigger")
      .base<Component>()
      .field<&WidgetEventTrigger::onPress>("onPress")
      .field<&WidgetEventTrigger::onRelease>("onRelease")
      .field<&WidgetEventTrigger::onClick>("onClick")
      .op<&WidgetEventTrigger::OnPress>("OnPress")
      .op<&WidgetEventTrigger::OnClick>("OnClick");
}

}  // namespace exhibit
