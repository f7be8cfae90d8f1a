#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/value_traits.h"

namespace exhibit {

// The nine anchor points of a widget's rectangle.
enum class WidgetPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Where the pivot lies within the rectangle: (0, 0) bottom-left, (1, 1) top-right.
glm::vec2 pivotOffset(WidgetPivot pivot);

template <>
struct EnumTraits<WidgetPivot> {
  static inline const std::vector<EnumMember> members = {
      {"TopLeft", 0}, {"Top", 1},        {"TopRight", 2}, {"Left", 3},        {"Center", 4},
      {"Right", 5},   {"BottomLeft", 6}, {"Bottom", 7},   {"BottomRight", 8},
  };
};

}  // namespace exhibit
