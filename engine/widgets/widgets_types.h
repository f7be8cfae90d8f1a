#pragma once

namespace exhibit {
class Registry;

// Registers this folder's types, asset kinds and services (called by
// registerEngineTypes, in layer order).
void registerWidgetTypes(Registry& registry);
}  // namespace exhibit
