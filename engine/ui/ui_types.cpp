/*
 * Enters the UI's component types and its two scene services in the registry that the caller
 * passes in. Components go through add and services through addService. The UiEventSystem added
 * here is the service EventCameraService asks whether a pointer is over the UI before it casts a
 * ray.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/registry.h"
#include "engine/ui/accessible_name.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_settings.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scaler.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"

namespace exhibit {

void registerUiTypes(Registry& registry) {
  registry.add<UiRect>();
  registry.add<UiImage>();
  registry.add<UiText>();
  registry.add<UiButton>();
  registry.add<UiSlider>();
  registry.add<PhysicsRaycaster>();
  registry.add<UiScaler>();
  registry.add<UiPortrait>();
  registry.add<UiInputSettings>();
  registry.add<AccessibleName>();
  registry.addService<UiLayout>();
  // Runs before the widget event camera in the pointer-events phase.
  registry.addService<UiEventSystem>();
}

}  // namespace exhibit
