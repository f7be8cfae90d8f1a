#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/render/sdf_font.h"

namespace exhibit {

// A distance-field text label: its text, font asset and colour. Drawing is a
// host's business; the engine keeps the values that modules set and read.
class SdfText : public Component {
 public:
  std::optional<std::string> text = std::string();  // none (null) is not ""
  SdfFont* font = nullptr;
  glm::vec4 color{1.0f};

  static void describe(TypeBuilder<SdfText>& t);
};

}  // namespace exhibit
