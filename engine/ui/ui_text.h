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
  // The text's height in the UI's reference pixels; 0 (the default) fills
  // 0.6 of its rect's height. A size smaller than the rect lets a drawer
  // wrap a long text within the rect.
  float fontSize = 0.0f;

  static void describe(TypeBuilder<UiText>& t);
};

}  // namespace exhibit
