#include "engine/core/registry.h"
#include "engine/engine_types.h"
#include "engine/text/sdf_text.h"

namespace exhibit {

void registerTextTypes(Registry& registry) { registry.add<SdfText>(); }

}  // namespace exhibit
