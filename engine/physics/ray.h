#pragma once
#include <glm/glm.hpp>

#include "engine/core/type_builder.h"

namespace exhibit {

// A half-line in world space. Queries normalise `direction` themselves, so a
// ray made by hand need not be unit length; distances are in world units.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  glm::vec3 getPoint(float distance) const { return origin + direction * distance; }

  static void describe(TypeBuilder<Ray>& t);
};

}  // namespace exhibit
