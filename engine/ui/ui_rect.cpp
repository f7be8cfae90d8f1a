/*
 * Derives an element's rectangle from its transform, size and pivot, then maps it through the
 * scene's UiLayout if there is one. The rectangle is computed anew at each call.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/transform.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/ui/ui_layout.h"

namespace exhibit {

glm::vec2 UiRect::pivotPoint() const {
  glm::vec3 p = transform().position();
  return {p.x, p.y};
}

ScreenRect UiRect::referenceRect() const {
  glm::vec3 scale = transform().lossyScale();
  glm::vec2 extent = size * glm::vec2(scale.x, scale.y);
  // With pivot (0.5, 0.5), size 100x30 and scale 1 at (200, 100), the lower left is (150, 85).
  glm::vec2 lowerLeft = pivotPoint() - pivot * extent;
  glm::vec2 upperRight = lowerLeft + extent;
  // A negative size or scale flips the rectangle; keep min below max.
  return {glm::min(lowerLeft, upperRight), glm::max(lowerLeft, upperRight)};
}

ScreenRect UiRect::screenRect() const {
  // `looked_` also remembers a failed lookup.
  if (!looked_) {
    layout_ = scene().service<UiLayout>();
    looked_ = true;
  }
  return layout_ ? layout_->toScreen(referenceRect()) : referenceRect();
}

void UiRect::describe(TypeBuilder<UiRect>& t) {
  t.name("engine.UiRect").base<Component>().field<&UiRect::size>("size").field<&UiRect::pivot>("pivot");
}

}  // namespace exhibit
