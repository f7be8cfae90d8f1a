/*
 * Checks that changing a WidgetLabel's pivot keeps its rectangle in place and moves the object's
 * position instead, while a pivot present at load leaves the position alone. The pivot is set
 * through setPivot, or by a raw field write followed by syncLoaded or by the field's afterSet
 * hook. A last test ties a Sprite's alpha to its colour's fourth component.
 */
#include <gtest/gtest.h>

#include "engine/core/euler.h"
#include "engine/core/scene.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {
namespace {

bool near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; }

TEST(WidgetLabel, PivotChangeKeepsTheRectangleAndMovesTheObject) {
  const WidgetPivot pivots[] = {WidgetPivot::TopLeft, WidgetPivot::Top,        WidgetPivot::TopRight,
                                WidgetPivot::Left,    WidgetPivot::Center,     WidgetPivot::Right,
                                WidgetPivot::BottomLeft, WidgetPivot::Bottom, WidgetPivot::BottomRight};
  Scene scene;
  // A rotated, scaled parent: the rectangle must stay put in world space, so on screen.
  GameObject* root = scene.createObject("root");
  root->transform().localScale = {2, 2, 2};
  root->transform().setLocalEulerAngles({0, 30, 10});
  GameObject* o = scene.createObject("label", root);
  o->transform().localPosition = {10, 20, 0};
  auto* label = o->addComponent<WidgetLabel>();
  label->size = {120, 40};
  // Taken once, before the loops, so all 81 pivot pairs are held to the first rectangle and drift
  // building up over the moves would show.
  const auto corners = label->worldCorners();
  for (WidgetPivot from : pivots)
    for (WidgetPivot to : pivots) {
      label->setPivot(from);
      label->setPivot(to);
      EXPECT_EQ(label->pivot(), to);
      const auto now = label->worldCorners();
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(now[i], corners[i])) << int(from) << " -> " << int(to) << " corner " << i;
    }
  label->setPivot(WidgetPivot::Center);
  EXPECT_TRUE(near(o->transform().localPosition, {10, 20, 0}));
  label->setPivot(WidgetPivot::TopLeft);
  // Half of 120 x 40 is 60 x 20, so the top left lies 60 left of the centre and 20 above it, in
  // the parent's units.
  EXPECT_TRUE(near(o->transform().localPosition, {10 - 60, 20 + 20, 0})) << "the object moves to the new pivot";
}

TEST(WidgetLabel, ALoadedPivotIsWhereThePositionWasAuthored) {
  Scene scene;
  GameObject* o = scene.createObject("label");
  o->transform().localPosition = {0, 0, 0};
  auto* label = o->addComponent<WidgetLabel>();
  // As scene data writes it: the field directly, then the load sync.
  const FieldInfo* f = label->type()->findField("pivot");
  *static_cast<WidgetPivot*>(f->address(label)) = WidgetPivot::Right;
  label->syncLoaded();
  EXPECT_EQ(o->transform().localPosition, glm::vec3(0));
  // As a scenario `set` writes it: the field, then its after-set hook.
  *static_cast<WidgetPivot*>(f->address(label)) = WidgetPivot::Left;
  f->afterSet(label);
  // Right to Left moves the object by the full width, 100 for a label whose size was not set. The
  // move starts from Right because syncLoaded took that pivot over.
  EXPECT_TRUE(near(o->transform().localPosition, {-100, 0, 0}));
}

TEST(Sprite, AlphaIsTheColoursA) {
  Scene scene;
  auto* sprite = scene.createObject("s")->addComponent<Sprite>();
  EXPECT_EQ(sprite->color, glm::vec4(1));
  sprite->setAlpha(0.25f);
  EXPECT_EQ(sprite->color, glm::vec4(1, 1, 1, 0.25f));
  EXPECT_EQ(sprite->alpha(), 0.25f);
}

}  // namespace
}  // namespace exhibit
