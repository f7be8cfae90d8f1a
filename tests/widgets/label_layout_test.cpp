#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/scene_loader.h"
#include "engine/widgets/event_camera_service.h"
#include "engine/widgets/label_layout.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {
namespace {

// Two overlapping labels in front of a ball, seen by an event camera; `layout`
// is the WidgetLabelLayout's fields, or none when empty.
LoadResult loadLabels(const std::string& layout) {
  std::string objects = R"([
    {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "engine.Camera", "main": true}, {"type": "engine.EventCamera"}]},
    {"name": "Ball", "id": "ball", "position": [0, 0, 3], "components": [{"type": "engine.SphereCollider", "radius": 3}]},
    {"name": "Low", "id": "low", "components": [{"type": "engine.WidgetLabel", "text": "Low", "size": [2, 0.5]},
                                                {"type": "engine.BoxCollider", "size": [2, 0.5, 0.05]}]},
    {"name": "High", "id": "high", "position": [0.5, 0.1, 0], "components": [
      {"type": "engine.WidgetLabel", "text": "High", "size": [2, 0.5], "priority": 1},
      {"type": "engine.BoxCollider", "size": [2, 0.5, 0.05]}]})";
  if (!layout.empty()) objects += R"(, {"name": "Layout", "components": [{"type": "engine.WidgetLabelLayout", )" + layout + "}]}";
  objects += "]";
  return loadSceneText("labels.json", R"({"format": "exhibit-scene/1", "settings": {"screen": [1280, 720]}, "objects": )" +
                                          objects + "}");
}

const PlacedLabel& placed(Scene& scene, const char* id) {
  LabelPlacer& placer = *scene.service<LabelPlacer>();
  placer.place(scene);
  const PlacedLabel* p = placer.placedFor(*scene.objectById(id));
  EXPECT_NE(p, nullptr) << id;
  static PlacedLabel none;
  return p ? *p : none;
}

TEST(LabelLayout, WithoutOneLabelsAreHitByTheirColliders) {
  LoadResult r = loadLabels("");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  EXPECT_FALSE(r.scene->service<LabelPlacer>()->active());
  EXPECT_TRUE(r.scene->service<LabelPlacer>()->place(*r.scene).empty());
  EXPECT_EQ(r.scene->service<EventCameraService>()->hitAt(*r.scene, {640, 360}), r.scene->objectById("low"));
}

TEST(LabelLayout, TidyingMovesOrHidesTheLowerPriority) {
  LoadResult r = loadLabels(R"("minTapSize": 0)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  const ScreenRect high = placed(scene, "high").rect;
  const PlacedLabel low = placed(scene, "low");
  EXPECT_FALSE(placed(scene, "high").hidden);
  EXPECT_FALSE(low.hidden);
  // Moved up or down off the higher one; its leader still starts at its place.
  EXPECT_TRUE(low.rect.min.y >= high.max.y || low.rect.max.y <= high.min.y);
  EXPECT_EQ(low.rect.center().x, 640.0f);
  // Rects as tall as the screen have nowhere to go: the lower one is hidden.
  LoadResult big = loadLabels(R"("minTapSize": 800)");
  ASSERT_TRUE(big.ok()) << formatErrors(big.errors);
  EXPECT_FALSE(placed(*big.scene, "high").hidden);
  EXPECT_TRUE(placed(*big.scene, "low").hidden);
}

TEST(LabelLayout, TapsGoWhereLabelsAreDrawn) {
  LoadResult r = loadLabels(R"("minTapSize": 0)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  const PlacedLabel& high = placed(scene, "high");
  EventCameraService& events = *scene.service<EventCameraService>();
  EXPECT_EQ(events.hitAt(scene, high.rect.center()), scene.objectById("high"));
  EXPECT_EQ(events.hitAt(scene, placed(scene, "low").rect.center()), scene.objectById("low"));
  // Inside the moved label's 3D collider, outside the drawn ones: the ray
  // passes the labels' colliders and meets the ball.
  const glm::vec2 lowLeft{high.rect.min.x - 20, high.rect.center().y};
  EXPECT_EQ(events.hitAt(scene, lowLeft), scene.objectById("ball"));
}

TEST(LabelLayout, TextHeightStaysWithinItsRangeWhateverTheZoom) {
  LoadResult r = loadLabels(R"("minScale": 0.7, "maxScale": 1.5, "minFontSize": 14, "tidy": false)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  const float front = placed(scene, "high").fontSize;  // 0.5 units at 10: 0.6 x 31 px
  EXPECT_NEAR(front, 0.6f * 0.5f * 360.0f / std::tan(glm::radians(30.0f)) / 10.0f, 0.01f);
  Transform& t = scene.objectById("high")->transform();
  struct Case {
    float scale, font;
  } cases[] = {{1.2f, 1.2f * front}, {10.0f, 1.5f * front}, {0.5f, 0.7f * front}, {0.01f, 14.0f}};
  for (const Case& c : cases) {
    t.localScale = glm::vec3(c.scale);
    EXPECT_NEAR(placed(scene, "high").fontSize, std::max(c.font, 14.0f), 0.01f) << c.scale;
  }
  // The tap size: at least 44 px each way.
  const PlacedLabel& small = placed(scene, "high");
  EXPECT_GE(small.rect.size().y, 44.0f - 1e-3f);
}

TEST(LabelLayout, LabelsStayOnTheScreenAndPointAtTheirLeaderEnds) {
  LoadResult r = loadLabels(R"("tidy": false)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  scene.objectById("low")->transform().localPosition = glm::vec3(11.0f, -6.0f, 0.0f);  // beyond the bottom right
  const PlacedLabel& low = placed(scene, "low");
  EXPECT_LE(low.rect.max.x, 1280.0f + 1e-3f);
  EXPECT_GE(low.rect.min.y, -1e-3f);
  EXPECT_GT(low.anchor.x, 1280.0f);  // its own centre, off the screen, is still where it points
  scene.objectById("high")->getComponent<WidgetLabel>()->leader = true;
  scene.objectById("high")->getComponent<WidgetLabel>()->leaderEnd = glm::vec3(0.0f);
  EXPECT_NEAR(placed(scene, "high").anchor.x, 640.0f, 0.01f);
  EXPECT_NEAR(placed(scene, "high").anchor.y, 360.0f, 0.01f);
}

}  // namespace
}  // namespace exhibit
