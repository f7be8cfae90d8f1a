#pragma once
#include <vector>

#include "engine/core/value_traits.h"

namespace exhibit {

// The meshes a renderer can show. Headless runs keep only the name; a host
// that draws uses its own geometry for each.
enum class PrimitiveMesh { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad };

template <>
struct EnumTraits<PrimitiveMesh> {
  static inline const std::vector<EnumMember> members = {
      {"none", 0}, {"cube", 1}, {"sphere", 2}, {"cylinder", 3}, {"capsule", 4}, {"plane", 5}, {"quad", 6}};
};

}  // namespace exhibit
