/*
 * Maps a pivot to fractions of the rectangle's width and height: Top on a 100 by 30 label lies at
 * (50, 30) from the bottom-left corner.
 */
#include "engine/widgets/widget_pivot.h"

namespace exhibit {

glm::vec2 pivotOffset(WidgetPivot pivot) {
  switch (pivot) {
    case WidgetPivot::TopLeft: return {0.0f, 1.0f};
    case WidgetPivot::Top: return {0.5f, 1.0f};
    case WidgetPivot::TopRight: return {1.0f, 1.0f};
    case WidgetPivot::Left: return {0.0f, 0.5f};
    case WidgetPivot::Center: return {0.5f, 0.5f};
    case WidgetPivot::Right: return {1.0f, 0.5f};
    case WidgetPivot::BottomLeft: return {0.0f, 0.0f};
    case WidgetPivot::Bottom: return {0.5f, 0.0f};
    case WidgetPivot::BottomRight: return {1.0f, 0.0f};
  }
  // Reached only by a value outside the enum.
  return {0.5f, 0.5f};
}

}  // namespace exhibit
