/*
 * Checks how UI rects laid out for a reference resolution land on the actual screen. The tests
 * load the same button and title with different scaler fields, change the screen size or the
 * language, and then read the scale, the orientation or the resulting rects from the layout
 * service and the objects. Expected numbers follow from the centres and sizes in the shared scene,
 * so changing that scene changes nearly every test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"

namespace exhibit {
namespace {

// A 100 x 30 button centred at (640, 360) and a title at (170, 690) with a
// portrait place, on a 1280 x 720 screen; `scaler` is the scaler's fields
// (or no scaler at all when empty).
LoadResult loadUi(const std::string& scaler) {
  // The object array is left open so that a scaler can be appended as a third object before the
  // bracket closes.
  std::string objects = R"([{"name": "B", "id": "b", "position": [640, 360, 0], "components": [
                               {"type": "engine.UiRect", "size": [100, 30]}, {"type": "engine.UiImage"}]},
                             {"name": "T", "id": "t", "position": [170, 690, 0], "components": [
                               {"type": "engine.UiRect", "size": [300, 40]},
                               {"type": "engine.UiPortrait", "position": [195, 800], "size": [360, 40]}]})";
  // The argument is pasted in after the type field, so it must be bare JSON members without braces
  // or a trailing comma.
  if (!scaler.empty()) objects += R"(, {"name": "S", "components": [{"type": "engine.UiScaler", )" + scaler + "}]}";
  objects += "]";
  return loadSceneText("ui_layout.json", R"({"format": "exhibit-scene/1", "settings": {"screen": [1280, 720]},
                                           "objects": )" + objects + "}");
}

ScreenRect rectOf(Scene& scene, const char* id) { return scene.objectById(id)->getComponent<UiRect>()->screenRect(); }

// Takes the minimum corner and the size, whereas the scene gives centres: the button at (640, 360)
// sized 100 x 30 starts at (640 - 50, 360 - 15) = (590, 345).
void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.min.x, x);
  EXPECT_FLOAT_EQ(r.min.y, y);
  EXPECT_FLOAT_EQ(r.size().x, w);
  EXPECT_FLOAT_EQ(r.size().y, h);
}

TEST(UiLayout, WithoutAScalerRectsStayInScreenPixelsWhateverTheScreen) {
  LoadResult r = loadUi("");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(390, 844), glm::ivec2(2560, 1440)}) {
    r.scene->setScreen(screen);
    expectRect(rectOf(*r.scene, "b"), 590, 345, 100, 30);
  }
  EXPECT_EQ(r.scene->service<UiLayout>()->scale(), 1.0f);
}

TEST(UiLayout, AtTheReferenceResolutionTheMapIsExact) {
  LoadResult r = loadUi(R"("screenMatchMode": "MatchWidthOrHeight", "match": 0.5)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  const ScreenRect before = rectOf(*r.scene, "b");
  EXPECT_EQ(before.min, glm::vec2(590, 345));
  EXPECT_EQ(before.max, glm::vec2(690, 375));
  // Going to half size and back must restore exactly the same corners, so these comparisons have
  // no tolerance; rounding that built up over resizes would fail here.
  r.scene->setScreen({640, 360});
  r.scene->setScreen({1280, 720});
  EXPECT_EQ(rectOf(*r.scene, "b").min, before.min);
  EXPECT_EQ(rectOf(*r.scene, "b").max, before.max);
}

TEST(UiLayout, ScaleFollowsTheMatchMode) {
  struct Case {
    const char* scaler;
    glm::ivec2 screen;
    float scale;
  } cases[] = {
      {R"("screenMatchMode": "Expand")", {2560, 1440}, 2.0f},
      {R"("screenMatchMode": "Expand")", {1440, 900}, 1.125f},      // width decides
      {R"("screenMatchMode": "Shrink")", {1440, 900}, 1.25f},       // height decides
      {R"("screenMatchMode": "MatchWidthOrHeight", "match": 0)", {1440, 900}, 1.125f},
      {R"("screenMatchMode": "MatchWidthOrHeight", "match": 1)", {1440, 900}, 1.25f},
      {R"("screenMatchMode": "MatchWidthOrHeight", "match": 0.5)", {2560, 360}, 1.0f},  // 2 and 1/2 meet halfway
      {R"("scaleMode": "ConstantPixelSize", "scaleFactor": 2)", {390, 844}, 2.0f},
      {R"("scaleMode": "ConstantPixelSize", "scaleFactor": -1)", {390, 844}, 1.0f},  // unusable: 1
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps one case's screen and scaler from affecting the next.
    LoadResult r = loadUi(c.scaler);
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    r.scene->setScreen(c.screen);
    EXPECT_NEAR(r.scene->service<UiLayout>()->scale(), c.scale, 1e-5f) << c.scaler << " " << c.screen.x;
  }
}

TEST(UiLayout, ScaledUiIsCentredOnTheScreen) {
  LoadResult r = loadUi(R"("screenMatchMode": "Expand")");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  // The width is filled exactly, so x has no offset, while y becomes 45 + 345 * 1.125 = 433.125.
  r.scene->setScreen({1440, 900});
  // 1280 x 720 scaled by 1.125 is 1440 x 810: 45 pixels above and below.
  expectRect(rectOf(*r.scene, "b"), 590 * 1.125f, 45 + 345 * 1.125f, 112.5f, 33.75f);
}

TEST(UiLayout, PortraitPlacesComeAndGoWithTheOrientation) {
  LoadResult r = loadUi(R"("portraitReferenceResolution": [390, 844])");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  UiLayout& layout = *scene.service<UiLayout>();
  // Twice the portrait reference on both axes, so the scale is 2 whichever axis decides.
  scene.setScreen({780, 1688});
  EXPECT_TRUE(layout.portrait());
  EXPECT_FLOAT_EQ(layout.scale(), 2.0f);
  // The portrait centre (195, 800) and size 360 x 40 replace the landscape ones: the corner is
  // (15, 780) before scaling and (30, 1560) after.
  expectRect(rectOf(scene, "t"), (195 - 180) * 2.0f, (800 - 20) * 2.0f, 720, 80);
  scene.setScreen({1280, 720});
  EXPECT_FALSE(layout.portrait());
  // The transform itself must get its landscape position back, not just the rect computed from it.
  EXPECT_EQ(glm::vec3(scene.objectById("t")->transform().localPosition), glm::vec3(170, 690, 0));
  expectRect(rectOf(scene, "t"), 20, 670, 300, 40);
}

TEST(UiLayout, RightToLeftMirrorsOnlyWhereTheModuleAsks) {
  for (bool asks : {false, true}) {
    LoadResult r = loadUi(asks ? R"("mirrorRightToLeft": true)" : R"("mirrorRightToLeft": false)");
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    Scene& scene = *r.scene;
    UiLayout& layout = *scene.service<UiLayout>();
    layout.setLanguage(scene, "30");
    EXPECT_EQ(layout.mirrored(), asks);
    // Mirroring swaps the edges about the screen width: the title spans 20 to 320, so its new left
    // edge is 1280 - 320 = 960. Its height and size stay the same.
    expectRect(rectOf(scene, "t"), asks ? 1280 - 320 : 20, 670, 300, 40);
    // Switching to a left-to-right language must undo the mirroring, not leave it or apply it
    // twice.
    layout.setLanguage(scene, "01");
    EXPECT_FALSE(layout.mirrored());
    expectRect(rectOf(scene, "t"), 20, 670, 300, 40);
  }
}

// A list given by the module replaces the default one: 30 mirrors in the test above, where no list
// is given, but not here.
TEST(UiLayout, TheModuleNamesItsRightToLeftLanguages) {
  LoadResult r = loadUi(R"("mirrorRightToLeft": true, "rightToLeftLanguages": ["he"])");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  UiLayout& layout = *r.scene->service<UiLayout>();
  layout.setLanguage(*r.scene, "30");
  EXPECT_FALSE(layout.mirrored());
  layout.setLanguage(*r.scene, "he");
  EXPECT_TRUE(layout.mirrored());
}

TEST(UiLayout, ScreenSizesBelowOnePixelAreOnePixel) {
  LoadResult r = loadUi(R"("screenMatchMode": "MatchWidthOrHeight", "match": 0.5)");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  // Each axis is raised to 1 separately. At 1 x 1 the scale is the geometric mean of 1/1280 and
  // 1/720, which is 1/960: tiny, but still above zero.
  r.scene->setScreen({0, -5});
  EXPECT_EQ(r.scene->settings().screen, glm::ivec2(1, 1));
  EXPECT_GT(r.scene->service<UiLayout>()->scale(), 0.0f);
}

}  // namespace
}  // namespace exhibit
