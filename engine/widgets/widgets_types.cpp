/*
 * Registers the folder's component types first, then its scene services, all in the registry
 * passed in.
 */
#include "engine/widgets/widgets_types.h"

#include "engine/core/registry.h"
#include "engine/widgets/event_camera.h"
#include "engine/widgets/event_camera_service.h"
#include "engine/widgets/interface_sound.h"
#include "engine/widgets/label_layout.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget_event_trigger.h"
#include "engine/widgets/widget_label.h"
#include "engine/widgets/widget_load_sync.h"

namespace exhibit {

void registerWidgetTypes(Registry& registry) {
  registry.add<WidgetLabel>();
  registry.add<Sprite>();
  registry.add<EventCamera>();
  registry.add<WidgetEventTrigger>();
  registry.add<WidgetLabelLayout>();
  // The placer is active only in a scene that has a WidgetLabelLayout; in others its place()
  // returns an empty list.
  registry.addService<LabelPlacer>();
  registry.addService<WidgetLoadSync>();
  registry.addService<InterfaceSound>();
  // After the UI event system, which takes the pointers over UI elements.
  registry.addService<EventCameraService>();
}

}  // namespace exhibit
