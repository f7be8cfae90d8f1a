/*
 * Adds the scene behaviour component types to the registry it is handed, one call per type. The
 * function keeps no state of its own and creates no components. A new scene behaviour needs both
 * its header here and an `add` line below.
 */
#include "behaviour/behaviour_types.h"
#include "behaviour/scene/change_parent.h"
#include "behaviour/scene/collider_enables.h"
#include "behaviour/scene/for_assetbundle.h"
#include "behaviour/scene/load_shader.h"
#include "behaviour/scene/materials_list.h"
#include "behaviour/scene/position_handler.h"
#include "behaviour/scene/set_render_queue.h"
#include "behaviour/scene/timeline_reset.h"
#include "behaviour/scene/timer.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerSceneTypes(Registry& registry) {
  registry.add<LoadShader>();
  registry.add<SetRenderQueue>();
  registry.add<MaterialsList>();
  registry.add<ChangeParent>();
  registry.add<PositionHandler>();
  registry.add<ForAssetbundle>();
  registry.add<Colliderenables>();
  registry.add<KvColliderenables>();
  registry.add<Timer>();
  registry.add<TimelineReset>();
}

}  // namespace exhibit
