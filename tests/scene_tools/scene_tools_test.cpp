/*
 * Exercises the shader rebinding, placement and minute timer components through small scenes
 * written as inline JSON. A test loads its scene, finds the component by object id, calls it or
 * runs frames, then reads the result back from the materials, the transform, the log or the label.
 * The minute formatting is also called directly, so its rounding and buffer limits can be checked
 * without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "behaviour/scene/load_shader.h"
#include "behaviour/scene/position_handler.h"
#include "behaviour/scene/timer.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/ui_text.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// A gtest ASSERT cannot be used in a function that returns a value, so a failed load is only
// recorded here and a null scene comes back. Each caller therefore asserts the scene before using
// it.
std::unique_ptr<Scene> load(const std::string& text) {
  LoadResult loaded = loadSceneText("test.json", text);
  EXPECT_TRUE(loaded.scene) << formatErrors(loaded.errors);
  return std::move(loaded.scene);
}

// Keeps log order and drops the other levels, so comparing the whole vector catches a missing,
// extra or misplaced line.
std::vector<std::string> infoLines(Scene& scene) {
  std::vector<std::string> out;
  for (const LogLine& line : scene.log().lines())
    if (line.level == LogLevel::Info) out.push_back(line.text);
  return out;
}

// A material that came without the application's shader (as from an asset
// bundle) is bound to the application's shader of that name; renderers are
// visited before UI images, slots in order.
TEST(LoadShader, BindsByNameAndLogsMissingShadersRenderersFirst) {
  // The Canvas with Badge stands before the Body renderer in the hierarchy, so a plain walk of the
  // tree would log Badge first and fail the expected order.
  auto scene = load(R"({
    "format": "exhibit-scene/1",
    "assets": { "shaders": [ "Standard" ],
                "materials": { "Body": {}, "Lens": { "shader": "Lens/Glass" }, "Badge": { "shader": "UI/Badge" },
                               "Rim": { "shader": "Rim/Light" } } },
    "objects": [ { "name": "Model", "children": [
      { "name": "Canvas", "components": [ { "type": "engine.UiImage", "material": "@Badge" } ] },
      { "name": "Body", "components": [ { "type": "engine.MeshRenderer", "materials": [ "@Lens", "@Body", "@Rim" ] } ] },
      { "name": "Loader", "id": "loader", "components": [ { "type": "LoadShader" } ] } ] } ] })");
  ASSERT_TRUE(scene);
  Material* body = scene->assets().find<Material>("Body");
  // Leaves the material with a name but no shader behind it, although the scene does list
  // Standard.
  body->setShaderName("Standard", nullptr);
  ASSERT_TRUE(body->shaderMissing());

  scene->objectById("loader")->getComponent<LoadShader>()->ReloadMaterials();
  EXPECT_EQ(body->shader(), Shader::find(*scene, "Standard"));
  // Body is absent from the list because its shader was found, even though it sits in the slot
  // between Lens and Rim.
  EXPECT_EQ(infoLines(*scene), (std::vector<std::string>{"Shader not found :Lens/Glass in Material : Lens",
                                                          "Shader not found :Rim/Light in Material : Rim",
                                                          "Shader not found :UI/Badge in Material : Badge"}));
  EXPECT_EQ(scene->assets().find<Material>("Lens")->shaderName(), "Lens/Glass") << "left as it was";
}

TEST(PositionHandler, SetAfterGetLeavesThePlacementAsItWas) {
  auto scene = load(R"({ "format": "exhibit-scene/1", "objects": [ { "name": "P", "id": "p", "components": [
    { "type": "RZTools.PositionHandler",
      "m_TransformValuesVR": { "postion": [0, 1, 2], "rotation": [10, 20, 30], "scale": [1, 1, 1] } } ] } ] })");
  ASSERT_TRUE(scene);
  auto* handler = scene->objectById("p")->getComponent<PositionHandler>();
  EXPECT_EQ(handler->m_TransformValuesVR.rotation, glm::vec3(10, 20, 30));
  EXPECT_EQ(handler->m_TransformValuesAR.scale, glm::vec3(0.0f)) << "a record's fields start at zero";

  const TransformProperties placements[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{1, -2, 3.5f}, {10, 20, 30}, {0.5f, 2, 1}},
      {{0, 0, 0}, {-30, 370, -45}, {1, 1, 1}},  // read back normalised
      {{0, 0, 0}, {90, 0, 0}, {1, 1, 1}},       // straight down: Euler angles are not unique
  };
  for (const TransformProperties& placement : placements) {
    handler->SetTransformProperties(placement);
    // Taken before the values are read and set again, as the reference for the round trip.
    const glm::quat rotation = handler->transform().localRotation;
    TransformProperties read;
    handler->GetTransformProperties(read);
    EXPECT_EQ(read.position, placement.position);
    EXPECT_EQ(read.scale, placement.scale);
    handler->SetTransformProperties(read);
    TransformProperties again;
    handler->GetTransformProperties(again);
    EXPECT_EQ(again.position, read.position);
    EXPECT_EQ(again.scale, read.scale);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
    // hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(handler->transform().localRotation, rotation)), 1.0f, 1e-5f)
        << "the same rotation, whatever angles it reads as";
    // Angles are compared with the first reading, not with the placement: 370 degrees need not
    // read back as 370.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(again.rotation[i], read.rotation[i], 1e-3f);
  }
}

// Halves round away from zero: 2.5 gives 3, where rounding to even would give 2, and -0.5 gives
// -1. A negative value that rounds to zero, such as -0.4, shows no minus sign.
TEST(SceneTimer, FormatsWholeMinutes) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {3.1f, "3Min"},         {3.5f, "4Min"},  {2.5f, "3Min"},  {4.4999f, "4Min"}, {-0.4f, "0Min"},
      {-0.5f, "-1Min"},       {-2.6f, "-3Min"}, {1e9f, "1000000000Min"},
      {std::numeric_limits<float>::quiet_NaN(), "NaNMin"},
      {std::numeric_limits<float>::infinity(), "InfinityMin"},
      {-std::numeric_limits<float>::infinity(), "-InfinityMin"},
  };
  for (const Case& c : cases) {
    char out[64];
    // The string is built from the returned length, so a wrong count fails as well as wrong text.
    const size_t n = formatMinutes(c.value, out, sizeof out);
    EXPECT_EQ(std::string(out, n), c.text) << c.value;
  }
  // Four bytes hold three characters and the terminator. The result is the count written, not the
  // seven that 1234Min would need.
  char small[4];
  EXPECT_EQ(formatMinutes(1234.0f, small, sizeof small), 3u) << "cut to the buffer";
  EXPECT_STREQ(small, "123");
  const float largest = std::numeric_limits<float>::max();
  char out[64];
  EXPECT_EQ(formatMinutes(largest, out, sizeof out), 42u) << "39 digits and Min";
}

TEST(SceneTimer, CountingFramesAllocateNothing) {
  auto scene = load(R"({ "format": "exhibit-scene/1", "objects": [
    { "name": "Label", "id": "label", "components": [ { "type": "engine.UiText" } ] },
    { "name": "Clock", "components": [ { "type": "Timer", "startText": "#label", "timeLeft": 100000 } ] } ] })");
  ASSERT_TRUE(scene);
  // One frame runs before counting starts, so allocations made only on the first frame are left
  // out.
  scene->frame(1.0f / 60);
  const long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 120; ++i) scene->frame(1.0f / 60);
  });
  EXPECT_EQ(allocations, 0);
  // The value counts upwards: 121 frames of 1/60, about two seconds, raise it by about 12. The
  // label's text thus changed during the run that had to allocate nothing.
  EXPECT_EQ(*scene->objectById("label")->getComponent<UiText>()->text, "100012Min");
}

}  // namespace
}  // namespace exhibit
