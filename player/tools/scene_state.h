#pragma once
#include <cstdint>
#include <string>

#include "engine/core/json.h"

namespace exhibit {

class Scene;
struct FieldInfo;

// A field's or a property's value as a path reads it, into `out`; false for
// one that has no reading.
bool readFieldValue(const FieldInfo& field, void* self, Json& out);

// The state of a scene as text: the clock, the random generator's next
// draw, then every object in scene order (name, id, active flag, layer,
// local pose as exact float bits) with every field and property of each of
// its components as scenarios read them. Two runs that end in the same state
// give the same text; the determinism tests compare it by hash.
std::string sceneStateText(Scene& scene);
// FNV-1a (64 bits) of sceneStateText.
uint64_t sceneStateHash(Scene& scene);
// `value` in lower-case hexadecimal; `padded`: 16 digits (a state hash as
// recordings and `exhibit test --state` write it).
std::string hexText(uint64_t value, bool padded);

}  // namespace exhibit
