#pragma once

namespace exhibit {
class Registry;

// Registers this folder's types, asset kinds and services (called by
// registerEngineTypes, in layer order).
void registerAudioTypes(Registry& registry);
}  // namespace exhibit
