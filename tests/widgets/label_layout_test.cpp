#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/scene_loader.h"
#include "engine/widgets/event_camera_service.h"
#include "engine/widgets/label_geometry.h"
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

// A camera at z -10 looking at the origin (1280 x 720, 60 degrees) and the
// given objects after it; `layout` is the WidgetLabelLayout's fields.
LoadResult loadScene(const std::string& objects, const std::string& layout) {
  return loadSceneText("placing.json", R"({"format": "exhibit-scene/1", "settings": {"screen": [1280, 720]}, "objects": [
    {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "engine.Camera", "main": true}, {"type": "engine.EventCamera"}]},
    {"name": "Layout", "components": [{"type": "engine.WidgetLabelLayout", )" + layout + "}]}, " + objects + "]}");
}

// A label of `text` at (x, y) in the model's plane, its leader ending at (ax, ay).
std::string leaderLabel(const char* id, const char* text, float x, float y, float ax, float ay, int priority = 0) {
  char buf[512];
  std::snprintf(buf, sizeof buf, R"({"name": "%s", "id": "%s", "position": [%g, %g, 0], "components": [
      {"type": "engine.WidgetLabel", "text": "%s", "size": [2, 0.4], "priority": %d, "leader": true, "leaderEnd": [%g, %g, 0]}]})",
                id, id, x, y, text, priority, ax, ay);
  return buf;
}

TEST(LabelLayout, LeadersCrossNoLabelPlacedBefore) {
  // "Over" sits on the line from "Far" down to its part.
  const std::string objects = leaderLabel("over", "Over", 0, 0, 0, 0.5f, 1) + ", " + leaderLabel("far", "Far", 0, 2.5f, 0, -2.5f);
  struct Case {
    const char* layout;
    bool farHidden, crossed;
  } cases[] = {
      {R"("minTapSize": 0)", false, true},                                          // as before: the line runs over "Over"
      {R"("minTapSize": 0, "clearLeaders": true)", true, false},                     // nowhere near is clear: hidden (not drawn)
      {R"("minTapSize": 0, "clearLeaders": true, "searchScreen": true)", false, false},  // elsewhere on the screen
  };
  for (const Case& c : cases) {
    LoadResult r = loadScene(objects, c.layout);
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    Scene& scene = *r.scene;
    const PlacedLabel over = placed(scene, "over");
    const PlacedLabel far = placed(scene, "far");
    EXPECT_FALSE(over.hidden) << c.layout;
    EXPECT_EQ(far.hidden, c.farHidden) << c.layout;
    if (far.hidden) continue;
    EXPECT_EQ(segmentCrossesRect(leaderStart(far.rect, far.anchor), far.anchor, over.rect), c.crossed) << c.layout;
    EXPECT_EQ(far.leader, hasLeader(far.rect, far.anchor)) << c.layout;
    EXPECT_FALSE(rectsOverlap(far.rect, over.rect)) << c.layout;
  }
}

TEST(LabelLayout, LeadersCrossNoOtherLeader) {
  // Two labels side by side whose parts lie under each other: drawn where
  // they are, their leaders would cross.
  const std::string objects = leaderLabel("left", "Left", -2, 2, 2, -2, 1) + ", " + leaderLabel("right", "Right", 2, 2, -2, -2);
  LoadResult plain = loadScene(objects, R"("minTapSize": 0)");
  ASSERT_TRUE(plain.ok()) << formatErrors(plain.errors);
  const PlacedLabel l0 = placed(*plain.scene, "left"), r0 = placed(*plain.scene, "right");
  EXPECT_TRUE(segmentsCross(leaderStart(l0.rect, l0.anchor), l0.anchor, leaderStart(r0.rect, r0.anchor), r0.anchor));

  LoadResult r = loadScene(objects, R"("minTapSize": 0, "clearLeaders": true, "searchScreen": true)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  const PlacedLabel l = placed(*r.scene, "left"), rr = placed(*r.scene, "right");
  EXPECT_EQ(l.rect.min, l0.rect.min) << "the higher priority keeps its place";
  ASSERT_FALSE(rr.hidden);
  EXPECT_FALSE(segmentsCross(leaderStart(l.rect, l.anchor), l.anchor, leaderStart(rr.rect, rr.anchor), rr.anchor));
  EXPECT_FALSE(segmentCrossesRect(leaderStart(rr.rect, rr.anchor), rr.anchor, l.rect));
  EXPECT_FALSE(segmentCrossesRect(leaderStart(l.rect, l.anchor), l.anchor, rr.rect));
}

TEST(LabelLayout, PriorityDecidesWhoIsHiddenWhenTheScreenIsFull) {
  // Each label's rect is most of the screen's height: one fits, wherever
  // the search looks. File order puts the lower priority first.
  const std::string objects = leaderLabel("low", "Low", 0, 0, 0, 0) + ", " + leaderLabel("high", "High", 0, 0.5f, 0, 0.5f, 3);
  LoadResult r = loadScene(objects, R"("minTapSize": 500, "clearLeaders": true, "searchScreen": true)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  EXPECT_FALSE(placed(*r.scene, "high").hidden);
  EXPECT_TRUE(placed(*r.scene, "low").hidden);
  // With room for both (short rects), the search finds the lower one a place.
  LoadResult roomy = loadScene(objects, R"("minTapSize": 0, "clearLeaders": true, "searchScreen": true)");
  ASSERT_TRUE(roomy.ok()) << formatErrors(roomy.errors);
  EXPECT_FALSE(placed(*roomy.scene, "low").hidden);
}

TEST(LabelLayout, LabelsLeaveTheKeptClearBoxWhereThereIsRoom) {
  // A label over the middle of a 4 x 4 box around the origin; its part is
  // the box's top edge.
  const std::string objects = R"({"name": "Model", "id": "model", "position": [0, 0, 0]}, )" + leaderLabel("on", "On", 0, 0, 0, 2);
  const char* clear = R"("minTapSize": 0, "clearLeaders": true, "searchScreen": true, "keepClear": "#model", "keepClearSize": [4, 4, 0.1])";
  LoadResult r = loadScene(objects, clear);
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  const PlacedLabel on = placed(scene, "on");
  ASSERT_FALSE(on.hidden);
  // The box spans 4 of the 11.5 units the screen's height shows at 10.
  const float half = 2.0f / (10.0f * std::tan(glm::radians(30.0f))) * 360.0f;
  EXPECT_GE(on.rect.min.y, 360.0f + half - 1.0f) << "just above the box, by its part";
  EXPECT_LT(on.rect.min.y, 360.0f + half + 20.0f);
  // A box filling the screen leaves no room outside: the label stays.
  scene.objectById("model")->transform().localScale = glm::vec3(10.0f);
  EXPECT_FLOAT_EQ(placed(scene, "on").rect.center().y, 360.0f);
}

TEST(LabelLayout, ManyLabelsOnOneSpotStayApartAndUncrossed) {
  // More labels than the search may look for: some are shown, none overlap,
  // no leader crosses a shown label or another leader.
  std::string objects;
  for (int i = 0; i < 120; ++i) {
    const std::string id = "l" + std::to_string(i);
    const float ax = static_cast<float>(i % 12) - 5.5f, ay = 0.5f * static_cast<float>(i / 12) - 2.25f;
    objects += (i ? ", " : "") + leaderLabel(id.c_str(), "Part", 0.01f * static_cast<float>(i), 0, ax, ay);
  }
  LoadResult r = loadScene(objects, R"("clearLeaders": true, "searchScreen": true)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  const std::vector<PlacedLabel>& all = r.scene->service<LabelPlacer>()->place(*r.scene);
  ASSERT_EQ(all.size(), 120u);
  int shown = 0;
  for (const PlacedLabel& a : all) {
    if (a.hidden) continue;
    ++shown;
    for (const PlacedLabel& b : all) {
      if (&a == &b || b.hidden) continue;
      EXPECT_FALSE(rectsOverlap(a.rect, b.rect));
      if (!a.leader) continue;
      EXPECT_FALSE(segmentCrossesRect(leaderStart(a.rect, a.anchor), a.anchor, b.rect));
      if (b.leader) {
        EXPECT_FALSE(segmentsCross(leaderStart(a.rect, a.anchor), a.anchor, leaderStart(b.rect, b.anchor), b.anchor));
      }
    }
  }
  EXPECT_GT(shown, 10);
  EXPECT_LT(shown, 120);
}

TEST(LabelLayout, OutlandishLabelsArePlacedWithoutHarm) {
  // Far, huge, tiny and at the camera: the search and the fitting take them
  // all without a crash or an undefined conversion (the sanitizers' runs).
  const std::string objects = leaderLabel("far", "Far away", 1e30f, -1e30f, 1e30f, 1e30f) + ", " +
                              leaderLabel("near", "At the eye", 0, 0, 0, 0) + ", " + leaderLabel("ok", "Fine", 0, 0, 0, 0);
  LoadResult r = loadScene(objects, R"("minFontSize": 0, "minTapSize": 0, "fitText": true, "clearLeaders": true, "searchScreen": true)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  scene.objectById("near")->transform().localPosition = glm::vec3(0.0f, 0.0f, -10.0f);
  scene.objectById("ok")->transform().localScale = glm::vec3(1e-30f);
  for (const PlacedLabel& p : scene.service<LabelPlacer>()->place(scene)) EXPECT_NE(p.label, nullptr);
  scene.objectById("ok")->transform().localScale = glm::vec3(1e30f);
  EXPECT_EQ(scene.service<LabelPlacer>()->place(scene).size(), 3u);
}

TEST(LabelLayout, FittedRectsAreAsNarrowAsTheirText) {
  const std::string objects = leaderLabel("short", "Cell", -3, 0, -3, 0) + ", " +
                              leaderLabel("long", "Smooth endoplasmic reticulum", 3, 0, 3, 0);
  LoadResult authored = loadScene(objects, R"("minFontSize": 14, "tidy": false)");
  LoadResult fitted = loadScene(objects, R"("minFontSize": 14, "fitText": true, "tidy": false)");
  ASSERT_TRUE(authored.ok() && fitted.ok());
  const float authoredWidth = placed(*authored.scene, "short").rect.size().x;
  const PlacedLabel s = placed(*fitted.scene, "short"), l = placed(*fitted.scene, "long");
  // "Cell" needs a fraction of the authored width, but the tap size holds.
  EXPECT_LT(s.rect.size().x, authoredWidth * 0.5f);
  EXPECT_GE(s.rect.size().x, 44.0f - 1e-3f);
  // The long one would spill from the authored width: it gets the width
  // that holds it on the two lines its 44 px have room for (0.4 em padding).
  EXPECT_GT(l.rect.size().x, authoredWidth);
  const float innerEm = l.rect.size().x / l.fontSize - 0.4f;
  EXPECT_EQ(measureText("Smooth endoplasmic reticulum", innerEm + 1e-3f).lines, 2);
  EXPECT_EQ(measureText("Smooth endoplasmic reticulum", innerEm - 0.05f).lines, 3);
  EXPECT_EQ(s.rect.size().y, placed(*authored.scene, "short").rect.size().y);
  EXPECT_EQ(s.rect.center(), placed(*authored.scene, "short").rect.center());
  // One that keeps its place (a drop target) keeps its authored box.
  fitted.scene->objectById("short")->getComponent<WidgetLabel>()->tidy = false;
  EXPECT_FLOAT_EQ(placed(*fitted.scene, "short").rect.size().x, authoredWidth);
}

// Labels on a model that the test turns, their leaders ending on its parts
// around a ring; each label hangs near its part, so turning makes them meet.
std::string ringLabels() {
  std::string labels;
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.0f * static_cast<float>(i));
    const std::string id = "r" + std::to_string(i);
    const float x = 3.0f * std::cos(a), y = 1.5f * std::sin(a), z = 2.0f * std::sin(a);
    char buf[512];
    std::snprintf(buf, sizeof buf, R"(%s{"name": "%s", "id": "%s", "position": [%g, %g, %g], "components": [
      {"type": "engine.WidgetLabel", "text": "Part %d", "size": [2, 0.4], "priority": %d, "leader": true, "leaderEnd": [%g, %g, %g]}]})",
                  i ? ", " : "", id.c_str(), id.c_str(), x * 0.8f, y + 0.6f, z, i, i % 3, x, y, z);
    labels += buf;
  }
  return R"({"name": "Model", "id": "model", "children": [)" + labels + "]}";
}

TEST(LabelLayout, SteadyLabelsHoldTheirPlacesWhileTheModelTurns) {
  const char* rules = R"("clearLeaders": true, "searchScreen": true, "keepClear": "#model", "keepClearSize": [5, 3, 4])";
  // How often a label jumps (its rect moves much further than its part in a
  // frame) over a slow half turn, and that none overlap or hide another's leader.
  const auto jumps = [&](bool steady) {
    LoadResult r = loadScene(ringLabels(), std::string(rules) + (steady ? R"(, "steady": true)" : ""));
    EXPECT_TRUE(r.ok()) << formatErrors(r.errors);
    Scene& scene = *r.scene;
    Transform& model = scene.objectById("model")->transform();
    LabelPlacer& placer = *scene.service<LabelPlacer>();
    std::vector<PlacedLabel> last;
    int count = 0;
    for (int frame = 0; frame <= 360; ++frame) {
      model.localRotation = glm::angleAxis(glm::radians(0.5f * static_cast<float>(frame)), glm::vec3(0, 1, 0));
      scene.frame(1.0f / 60);  // steady places move on at a frame's end
      const std::vector<PlacedLabel>& all = placer.place(scene);
      for (size_t i = 0; i < all.size() && !last.empty(); ++i) {
        const glm::vec2 moved = all[i].rect.center() - last[i].rect.center();
        const glm::vec2 part = all[i].anchor - last[i].anchor;
        if (all[i].hidden != last[i].hidden || (!all[i].hidden && glm::length(moved) > glm::length(part) + 8.0f)) ++count;
        if (all[i].hidden) continue;
        for (const PlacedLabel& o : all)
          if (&o != &all[i] && !o.hidden) {
            EXPECT_FALSE(rectsOverlap(all[i].rect, o.rect)) << frame;
            if (all[i].leader) {
              EXPECT_FALSE(segmentCrossesRect(leaderStart(all[i].rect, all[i].anchor), all[i].anchor, o.rect)) << frame;
            }
          }
      }
      last.assign(all.begin(), all.end());
    }
    return count;
  };
  const int before = jumps(false), after = jumps(true);
  EXPECT_GT(before, 8) << "the sweep makes labels meet";
  EXPECT_LE(after * 3, before) << before << " jumps before, " << after << " steady";
}

TEST(LabelLayout, SteadyLabelKeepsAStillFreePlaceAndLeavesATakenOne) {
  // "Low" is pushed off "High"; when "High" moves aside, "Low" could go
  // back to its own place but keeps the one it has, which is still free.
  LoadResult r = loadLabels(R"("minTapSize": 0, "steady": true)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  scene.frame(1.0f / 60);
  const ScreenRect pushed = placed(scene, "low").rect;
  ASSERT_NE(pushed.center().y, 360.0f);
  Transform& high = scene.objectById("high")->transform();
  high.localPosition = glm::vec3(4.0f, 0.1f, 0.0f);
  scene.frame(1.0f / 60);
  EXPECT_EQ(placed(scene, "low").rect.min, pushed.min) << "held";
  EXPECT_EQ(placed(scene, "low").rect.min, pushed.min) << "however often placed";
  // Without steady, the same move sends it home.
  LoadResult plain = loadLabels(R"("minTapSize": 0)");
  ASSERT_TRUE(plain.ok());
  placed(*plain.scene, "low");
  plain.scene->objectById("high")->transform().localPosition = glm::vec3(4.0f, 0.1f, 0.0f);
  EXPECT_FLOAT_EQ(placed(*plain.scene, "low").rect.center().y, 360.0f);
  // "High" on the held place: "Low" moves off it.
  high.localPosition = glm::vec3(0.0f, (pushed.center().y - 360.0f) / 62.35f, 0.0f);
  scene.frame(1.0f / 60);
  const PlacedLabel low = placed(scene, "low"), h = placed(scene, "high");
  EXPECT_FALSE(rectsOverlap(low.rect, h.rect));
  EXPECT_NE(low.rect.min, pushed.min);
}

}  // namespace
}  // namespace exhibit
