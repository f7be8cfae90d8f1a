#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace exhibit {

class UiLayout;

// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 center() const { return (min + max) * 0.5f; }
  glm::vec2 size() const { return max - min; }
  // Edges count as inside, so a point on a shared edge hits both rects and
  // the topmost one wins.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The screen-space placement of a UI element. The object's world position is
// the pivot point in screen pixels (z 0); `pivot` says where that point lies
// within the rectangle ((0, 0) bottom-left, (1, 1) top-right). Changing the
// pivot therefore keeps the position and moves the rectangle around it.
class UiRect : public Component {
 public:
  glm::vec2 size{100.0f, 30.0f};
  glm::vec2 pivot{0.5f, 0.5f};

  // The rectangle on screen: size scaled by the object's world scale (x, y),
  // then mapped by the UI layout.
  ScreenRect screenRect() const;
  // The same before the UI layout's map (reference pixels).
  ScreenRect referenceRect() const;
  glm::vec2 center() const { return screenRect().center(); }
  bool contains(glm::vec2 screenPoint) const { return screenRect().contains(screenPoint); }
  // The pivot point (the object's world x, y).
  glm::vec2 pivotPoint() const;

  static void describe(TypeBuilder<UiRect>& t);

 private:
  mutable const UiLayout* layout_ = nullptr;
  mutable bool looked_ = false;
};

}  // namespace exhibit
