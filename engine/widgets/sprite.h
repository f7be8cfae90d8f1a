#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace exhibit {

// A widget-toolkit sprite: a tinted image whose alpha is its colour's a.
class Sprite : public Component {
 public:
  glm::vec4 color{1.0f};

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }

  static void describe(TypeBuilder<Sprite>& t);
};

}  // namespace exhibit
