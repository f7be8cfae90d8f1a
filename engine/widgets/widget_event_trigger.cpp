/*
 * Passes press and click calls on to the authored events, and registers both the events and the
 * two methods by name.
 */
#include "engine/widgets/widget_event_trigger.h"

#include "engine/core/type_builder.h"

namespace exhibit {

// Each call runs one event: true runs onPress and false runs onRelease. A click is not derived
// from the pair here; it comes in through OnClick.
void WidgetEventTrigger::OnPress(bool pressed) { (pressed ? onPress : onRelease).invoke(); }

void WidgetEventTrigger::OnClick() { onClick.invoke(); }

void WidgetEventTrigger::describe(TypeBuilder<WidgetEventTrigger>& t) {
  t.name("engine.WidgetEventTrigger")
      .base<Component>()
      .field<&WidgetEventTrigger::onPress>("onPress")
          .about("the calls made when a press begins on it")
      .field<&WidgetEventTrigger::onRelease>("onRelease")
          .about("the calls made when the press ends")
      .field<&WidgetEventTrigger::onClick>("onClick")
          .about("the calls made on a click (press and release on it)")
      .op<&WidgetEventTrigger::OnPress>("OnPress")
      .op<&WidgetEventTrigger::OnClick>("OnClick");
}

}  // namespace exhibit
