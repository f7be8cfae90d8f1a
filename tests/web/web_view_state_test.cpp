/*
 * Loads the plant-cell sample and checks the state the page can save and put back. progressOf
 * reads the language, the view and the answers out of a scene as JSON, and restoreProgress applies
 * such a text or refuses it as a whole. The remaining tests cover the reset of orbit and zoom and
 * the place of the answer indicators. Every test works on a scene from lesson(), which has already
 * run 30 frames, and reaches objects by the sample's ids.
 */
#include <gtest/gtest.h>

#include <string>

#include "behaviour/localization/localization_manager.h"
#include "behaviour/view/object_orbit_clamped.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_layout.h"
#include "player/web/view_state.h"

namespace exhibit {
namespace {

// Returns null when loading gives no scene. gtest's ASSERT needs a function returning void, so the
// check here is an EXPECT and each caller asserts the pointer.
std::unique_ptr<Scene> lesson() {
  LoadOptions options;
  options.settings = Json{{"platform", "WebGLPlayer"}};
  LoadResult loaded = loadScene(std::string(EXHIBIT_SOURCE_DIR) + "/samples/plant-cell", options);
  EXPECT_TRUE(loaded.ok()) << formatErrors(loaded.errors);
  for (int i = 0; loaded.scene && i < 30; ++i) loaded.scene->frame(1.0f / 60);
  // The scene is a member of a local, which is not moved implicitly, and a unique_ptr cannot be
  // copied.
  return std::move(loaded.scene);
}

std::string current(Scene& scene) { return LocalizationManager::Instance(scene)->CurrentLanguage; }

TEST(WebViewState, ProgressNamesTheLanguageTheViewAndTheAnswers) {
  std::unique_ptr<Scene> scene = lesson();
  ASSERT_TRUE(scene);
  Json progress = web::progressOf(*scene);
  // The language in use stands before the question mark: "01?30" while current() gives "01", and
  // "30?01" once it gives "30".
  EXPECT_EQ(progress["language"], "01?30");
  EXPECT_TRUE(progress["view"].is_null());
  EXPECT_TRUE(progress["answered"].contains("locate"));
  scene->objectById("btn-locate")->getComponent<UiButton>()->click();
  // The view is saved as the id of the button that opens it. `progress` was taken before the
  // click, so it has to be read anew.
  EXPECT_EQ(web::progressOf(*scene)["view"], "btn-locate");
}

TEST(WebViewState, RestoreBringsBackTheLanguageAndTheView) {
  std::unique_ptr<Scene> scene = lesson();
  ASSERT_TRUE(scene);
  // The unknown key "later" must not make the text fail.
  EXPECT_TRUE(web::restoreProgress(
      *scene, R"({"format": "exhibit-progress/2", "language": "30?01", "view": "btn-locate", "later": {"kept": 1}})"));
  EXPECT_EQ(current(*scene), "30");
  EXPECT_TRUE(scene->service<UiLayout>()->mirrored());
  // No frame runs after the restore, so the view has to be open as soon as it returns.
  EXPECT_TRUE(scene->objectById("locate-ui")->activeInHierarchy());
  EXPECT_EQ(web::progressOf(*scene)["view"], "btn-locate");
  // What progressOf gives restores as it is.
  std::unique_ptr<Scene> again = lesson();
  EXPECT_TRUE(web::restoreProgress(*again, web::progressOf(*scene).dump()));
  EXPECT_EQ(current(*again), "30");
}

TEST(WebViewState, MalformedProgressChangesNothing) {
  const char* cases[] = {
      "", "not json", "[]", "null",
      // An older version's text, without the format.
      R"({"language": "30?01", "view": "btn-locate"})", R"({"format": "exhibit-progress/1", "language": "30?01"})",
      R"({"format": 2, "language": "30?01"})",
      R"({"format": "exhibit-progress/2", "language": 5})", R"({"format": "exhibit-progress/2", "language": "30"})",
      R"({"format": "exhibit-progress/2", "language": "30?<b>"})", R"({"format": "exhibit-progress/2", "language": "?01"})",
      R"({"format": "exhibit-progress/2", "view": "title"})", R"({"format": "exhibit-progress/2", "view": "no-such-object"})",
      R"({"format": "exhibit-progress/2", "view": 3})",
      // A good language with a bad view, quiz or record: the language stays too.
      R"({"format": "exhibit-progress/2", "language": "30?01", "view": "title"})",
      R"({"format": "exhibit-progress/2", "language": "30?01", "quiz": "exhibit-quiz/1 00000000"})",
      R"({"format": "exhibit-progress/2", "language": "30?01", "quiz": 7})",
      R"({"format": "exhibit-progress/2", "language": "30?01", "quiz": "exhibit-quiz/1"})",
      // Not one whole JSON text; a key written with an escape is still the key.
      R"({"format": "exhibit-progress/2", "language": "30?01")", R"({"format": "exhibit-progress/2", "language": "30?01"} x)",
      R"({"format": "exhibit-progress/2", "lang\u0075age": 5})",
  };
  // One scene serves all the cases, so a trace left by one text would also show in those after it.
  std::unique_ptr<Scene> scene = lesson();
  ASSERT_TRUE(scene);
  for (const char* text : cases) {
    EXPECT_FALSE(web::restoreProgress(*scene, text)) << text;
    EXPECT_EQ(current(*scene), "01") << text;
    EXPECT_TRUE(web::progressOf(*scene)["view"].is_null()) << text;
  }
  // The right format is enough: no other key is required, and what is left out stays as it was.
  EXPECT_TRUE(web::restoreProgress(*scene, R"({"format": "exhibit-progress/2", "unknown": true})"));
  EXPECT_EQ(current(*scene), "01");
}

TEST(WebViewState, ResetPutsTheOrbitAndTheZoomBack) {
  std::unique_ptr<Scene> scene = lesson();
  ASSERT_TRUE(scene);
  auto* orbit = scene->objectById("pivot")->getComponent<ObjectOrbitClamped>();
  Transform& stage = scene->objectById("stage")->transform();
  // Kept from the sample, so the check does not assume a scale of 1.
  const glm::vec3 scale = stage.localScale;
  orbit->cameraRotSide = 40.0f;
  orbit->cameraRotUp = -15.0f;
  stage.localScale = glm::vec3(1.8f);
  // The frames let the current angles move towards the ones just set, so the reset has something
  // to undo in both.
  for (int i = 0; i < 30; ++i) scene->frame(1.0f / 60);
  web::resetViewControllers(*scene);
  EXPECT_EQ(orbit->cameraRotSide, 0.0f);
  EXPECT_EQ(orbit->cameraRotSideCur, 0.0f);
  EXPECT_EQ(orbit->cameraRotUpCur, 0.0f);
  EXPECT_EQ(glm::vec3(stage.localScale), scale);
  // The angle is read from the pivot's transform only after a frame has run with the reset values.
  scene->frame(1.0f / 60);
  EXPECT_NEAR(scene->objectById("pivot")->transform().localEulerAngles().y, 0.0f, 1e-4f);
}

TEST(WebViewState, AnswerIndicatorsAppearAboveTheTappedPartAtAnyScale) {
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2560, 1440), glm::ivec2(390, 844)}) {
    std::unique_ptr<Scene> scene = lesson();
    ASSERT_TRUE(scene);
    scene->setScreen(size);
    scene->objectById("btn-locate")->getComponent<UiButton>()->click();
    for (int i = 0; i < 30; ++i) scene->frame(1.0f / 60);
    GameObject* target = scene->objectById("vacuole-target");
    ASSERT_NE(target, nullptr);
    // Sent straight to the target, so the test does not depend on a pointer hitting it.
    scene->sendMessage(*target, "OnClick");
    const glm::vec3 part = Camera::main(*scene)->worldToScreen(target->transform().position());
    const float scale = scene->service<UiLayout>()->scale();
    int shown = 0;
    for (const char* id : {"right", "wrong"}) {
      GameObject* indicator = scene->objectById(id);
      if (!indicator->activeInHierarchy()) continue;
      ++shown;
      const glm::vec2 at = indicator->getComponent<UiRect>()->center();
      EXPECT_NEAR(at.x, part.x, 1.0f) << size.x << " " << id;
      // The indicator sits 64 units above the part but no nearer than 20 to the top edge, both
      // times the layout's scale. On a 720 high screen at scale 1, a part at 650 would give 714,
      // which is held to 700.
      EXPECT_NEAR(at.y, std::min(part.y + 64.0f * scale, size.y - 20.0f * scale), 1.0f) << size.x << " " << id;
    }
    // Either answer will do, but exactly one of the two indicators may show.
    EXPECT_EQ(shown, 1) << size.x;
  }
}

}  // namespace
}  // namespace exhibit
