#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace exhibit {

class Font;

// A UI text: its string, font and colour. With raycastTarget it receives
// pointer events over its rect, like an image.
class UiText : public Component {
 public:
  std::optional<std::string> text = std::string();  // none (null) is not ""
  Font* font = nullptr;
  glm::vec4 color{0.196f, 0.196f, 0.196f, 1.0f};
  bool raycastTarget = true;

  static void describe(TypeBuilder<UiText>& t);
};

}  // namespace exhibit
