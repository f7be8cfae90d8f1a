/*
 * Registers the distance-field text component with the registry.
 */
#include "engine/text/text_types.h"

#include "engine/core/registry.h"
#include "engine/text/sdf_text.h"

namespace exhibit {

void registerTextTypes(Registry& registry) { registry.add<SdfText>(); }

}  // namespace exhibit
