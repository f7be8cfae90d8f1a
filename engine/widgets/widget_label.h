#pragma once
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/widgets/widget_pivot.h"

namespace exhibit {

class Font;

// A widget-toolkit text label. Its rectangle (`size`, in the object's local
// units: pixels for widgets on a pixel-scaled UI root) lies in the object's
// local x-y plane with the object's origin at the pivot. Changing the pivot
// keeps the rectangle where it is on screen and moves the object instead.
class WidgetLabel : public Component {
 public:
  std::optional<std::string> text = std::string();  // none (null) is not ""
  Font* font = nullptr;  // the dynamic (TrueType) font
  glm::vec2 size{100.0f, 30.0f};
  glm::vec4 color{1.0f};
  // Under a WidgetLabelLayout: tidying keeps labels of higher priority.
  int priority = 0;
  // False: tidying never moves or hides this label (a drag handle or drop
  // target laid out in 3D); other labels give way to it.
  bool tidy = true;
  // The point the label's leader line ends on, in the label's parent's
  // space (the model's, for a label on a model), when `leader` is set.
  bool leader = false;
  glm::vec3 leaderEnd{0.0f};

  WidgetPivot pivot() const { return pivot_; }
  void setPivot(WidgetPivot pivot);

  // Lower-left and upper-right corners in the object's local space.
  glm::vec2 localMin() const;
  glm::vec2 localMax() const { return localMin() + size; }
  // The rectangle's corners in world space: bottom-left, top-left, top-right,
  // bottom-right.
  std::array<glm::vec3, 4> worldCorners() const;
  glm::vec3 worldCenter() const;

  // Takes the loaded pivot as the one the object's position was authored
  // for (the widget toolkit calls it at load).
  void syncLoaded() { applied_ = pivot_; }

  static void describe(TypeBuilder<WidgetLabel>& t);

 private:
  void reapplyPivot();
  WidgetPivot pivot_ = WidgetPivot::Center;
  WidgetPivot applied_ = WidgetPivot::Center;  // the pivot the position is placed for
  friend class LabelPlacer;
  float frontHeight_ = 0.0f;  // front-view height / screen height, once placed
};

}  // namespace exhibit
