/*
 * Computes the label's rectangle from its pivot and size, first in local space and then through
 * the transform, and keeps it in place when the pivot changes. The current pivot and the one the
 * position was placed for are held apart, so that reapplyPivot can move the object by their
 * difference and then make them equal.
 */
#include "engine/widgets/widget_label.h"

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/render/font.h"

namespace exhibit {

// For a size of 100 by 30, Center gives (-50, -15) and BottomLeft gives (0, 0).
glm::vec2 WidgetLabel::localMin() const { return -pivotOffset(pivot_) * size; }

std::array<glm::vec3, 4> WidgetLabel::worldCorners() const {
  const glm::vec2 lo = localMin(), hi = localMax();
  const Transform& t = transform();
  return {t.transformPoint({lo.x, lo.y, 0.0f}), t.transformPoint({lo.x, hi.y, 0.0f}),
          t.transformPoint({hi.x, hi.y, 0.0f}), t.transformPoint({hi.x, lo.y, 0.0f})};
}

glm::vec3 WidgetLabel::worldCenter() const {
  const glm::vec2 c = (localMin() + localMax()) * 0.5f;
  return transform().transformPoint({c.x, c.y, 0.0f});
}

void WidgetLabel::setPivot(WidgetPivot pivot) {
  pivot_ = pivot;
  reapplyPivot();
}

// Moves the object so that the rectangle laid out for the new pivot covers
// the same place as the one laid out for the pivot the position was placed for.
void WidgetLabel::reapplyPivot() {
  if (pivot_ == applied_) return;
  // From Center to TopRight at 100 by 30, the offset grows by (0.5, 0.5), so the origin moves (50,
  // 15) in local units.
  const glm::vec2 shift = (pivotOffset(pivot_) - pivotOffset(applied_)) * size;
  Transform& t = transform();
  // Subtracting the position leaves only the shift, turned and scaled into world space.
  const glm::vec3 worldShift = t.transformPoint({shift.x, shift.y, 0.0f}) - t.position();
  t.setPosition(t.position() + worldShift);
  // Without this, the next call would move the object again.
  applied_ = pivot_;
}

// Writing the pivot field bypasses setPivot, so its hook calls reapplyPivot itself.
void WidgetLabel::describe(TypeBuilder<WidgetLabel>& t) {
  t.name("engine.WidgetLabel")
      .base<Component>()
      .field<&WidgetLabel::text>("text")
      .field<&WidgetLabel::font>("font")
      .field<&WidgetLabel::pivot_>("pivot", [](WidgetLabel* l) { l->reapplyPivot(); })
      .field<&WidgetLabel::size>("size")
      .field<&WidgetLabel::color>("color")
      .field<&WidgetLabel::priority>("priority")
      .field<&WidgetLabel::tidy>("tidy")
      .field<&WidgetLabel::leader>("leader")
      .field<&WidgetLabel::leaderEnd>("leaderEnd");
}

}  // namespace exhibit
