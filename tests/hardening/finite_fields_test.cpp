// Fields that must stay finite refuse "inf", "-inf" and "nan", in scene files
// and in scenario writes; other float fields still take them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "player/tools/path_access.h"
#include "engine/data/scene_loader.h"

namespace exhibit {
namespace {

// Two fields marked finite, a float and a vector, beside an unmarked float that shows the refusal
// belongs to the mark and not to the type.
class Spinning : public Component {
 public:
  float angle = 0;
  float limit = 0;
  glm::vec3 axis{0, 1, 0};
  static void describe(TypeBuilder<Spinning>& t) {
    // finite() applies to the field declared just before it, so its place in the chain matters:
    // angle and axis are marked, limit is not.
    t.name("test.Spinning").base<Component>().field<&Spinning::angle>("angle").finite()
        .field<&Spinning::limit>("limit").field<&Spinning::axis>("axis").finite();
  }
};

TEST(FiniteFields, ScenarioWritesOfNonFiniteNumbersAreRefused) {
  if (!TypeOf<Spinning>::info) Registry::global().add<Spinning>();
  LoadResult r = loadSceneText("spin.json", R"({"objects": [{"id": "s", "name": "s", "components": [
      {"type": "test.Spinning", "angle": 10}]},
      {"id": "orbit", "name": "orbit", "components": [{"type": "Vendrake.ObjectOrbitClamped"}]}]})");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  struct Case {
    const char* path;
    Json value;
    bool ok;
  };
  // Non-finite values are written as strings because JSON has no number for them. The paths cover
  // a whole field, a whole vector and a single vector component.
  const Case cases[] = {
      {"#s:test.Spinning.angle", "inf", false},
      {"#s:test.Spinning.angle", "nan", false},
      {"#s:test.Spinning.angle", 12.5, true},
      {"#s:test.Spinning.limit", "inf", true},  // not marked: infinity is a value there
      {"#s:test.Spinning.axis", Json::array({0, "-inf", 0}), false},
      {"#s:test.Spinning.axis.y", "nan", false},
      {"#orbit:Vendrake.ObjectOrbitClamped.cameraRotSide", "inf", false},
      {"#orbit:Vendrake.ObjectOrbitClamped.speed", "nan", false},
  };
  for (const Case& c : cases) {
    ValuePath path;
    std::string why;
    // Parsing is asserted apart from writing, so a refusal below comes from the value and not from
    // a malformed path.
    ASSERT_TRUE(parseValuePath(c.path, path, why)) << why;
    EXPECT_EQ(writeValuePath(*r.scene, path, c.value, why), c.ok) << c.path << " " << c.value.dump();
    if (!c.ok) {
      EXPECT_NE(why.find("expected a finite number"), std::string::npos) << why;
    }
  }
  auto* s = r.scene->objectById("s")->getComponent<Spinning>();
  // All writes went to the same scene, so these values show that refused ones left nothing behind:
  // axis keeps its default even though only one element of the array was bad.
  EXPECT_EQ(s->angle, 12.5f);
  EXPECT_TRUE(std::isinf(s->limit));
  EXPECT_EQ(s->axis, glm::vec3(0, 1, 0));
}

TEST(FiniteFields, SceneFilesGetAPlacedError) {
  if (!TypeOf<Spinning>::info) Registry::global().add<Spinning>();
  LoadResult r = loadSceneText("spin.json", "{\"objects\": [{\"name\": \"s\", \"components\": [\n"
                                            "  {\"type\": \"test.Spinning\", \"angle\": \"nan\"}]}]}");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].text(),
            "spin.json:2:38: expected a finite number (this field refuses \"inf\", \"-inf\" and \"nan\"), found "
            "\"nan\" (at /objects/0/components/0/angle)");
}

}  // namespace
}  // namespace exhibit
