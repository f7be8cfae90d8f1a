#include "engine/core/registry.h"
#include "engine/engine_types.h"
#include "engine/widgets/interface_sound.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget_label.h"
#include "engine/widgets/widget_loader_sync.h"

namespace exhibit {

void registerWidgetTypes(Registry& registry) {
  registry.add<WidgetLabel>();
  registry.add<Sprite>();
  registry.addService<WidgetLoadSync>();
  registry.addService<InterfaceSound>();
}

}  // namespace exhibit
