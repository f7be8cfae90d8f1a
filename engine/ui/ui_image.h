#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace exhibit {

class Material;

// A UI graphic: colour, fill amount (for radial or bar fills) and an optional
// material. With raycastTarget it receives pointer events over its rect.
class UiImage : public Component {
 public:
  glm::vec4 color{1.0f};
  Material* material = nullptr;
  bool raycastTarget = true;

  // Kept within 0..1: a value below 0 is stored as 0, above 1 as 1, NaN as 0.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

  static void describe(TypeBuilder<UiImage>& t);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace exhibit
