/*
 * Opens a view of the plant-cell lesson by clicking its button, then checks the pieces and places
 * that dragTargets lists and what happens when a piece is dropped. Control goes from lesson(),
 * which gives a running scene, to place(), which turns two listed names into a pointer drag
 * through the input feed, and then to read(), which looks up the outcome by value path. A drag
 * needs names in the language now shown, and a wrong drop needs some frames to run before the same
 * piece is dragged again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "player/tools/path_access.h"
#include "player/web/drag_targets.h"
#include "player/web/view_state.h"

namespace exhibit {
namespace {

constexpr float kDt = 1.0f / 60;

// Runs ten frames before the click and forty after it (two thirds of a second), so the view is
// open when the caller looks at it. A failed load is recorded and gives null, so each test asserts
// on the pointer first.
std::unique_ptr<Scene> lesson(const char* view) {
  LoadOptions options;
  options.settings = Json{{"platform", "WebGLPlayer"}};
  LoadResult loaded = loadScene(std::string(EXHIBIT_SOURCE_DIR) + "/samples/plant-cell", options);
  EXPECT_TRUE(loaded.ok()) << formatErrors(loaded.errors);
  if (!loaded.scene) return nullptr;
  Scene& scene = *loaded.scene;
  for (int i = 0; i < 10; ++i) scene.frame(kDt);
  scene.objectById(view)->getComponent<UiButton>()->click();
  for (int i = 0; i < 40; ++i) scene.frame(kDt);
  // The move is spelled out because the scene is a member of a local, which a return statement
  // does not move by itself.
  return std::move(loaded.scene);
}

// Parsing and reading share `why`, and && stops at the first that fails, so the message gives the
// reason of that step. A failure does not end the test: the caller still compares whatever is
// returned.
Json read(Scene& scene, const std::string& path) {
  ValuePath parsed;
  std::string why;
  Json out;
  EXPECT_TRUE(parseValuePath(path, parsed, why) && readValuePath(scene, parsed, out, why)) << path << ": " << why;
  return out;
}

// The entry of `list` whose name is `name`, as an object.
GameObject* named(const Json& list, const std::string& name) {
  for (const Json& e : list)
    if (e["name"] == name) {
      // An entry carries an id and a generation, not a pointer. The cast gives null both for a
      // handle that finds nothing and for an object that is no GameObject.
      Object* o = ObjectTable::get().find(Handle{e["id"].get<uint32_t>(), e["gen"].get<uint32_t>()});
      return dynamic_cast<GameObject*>(o);
    }
  return nullptr;
}

// The page's keyboard drag: pressed on the piece (placed there), eight
// frames on the way, released on the place, two still frames.
void place(Scene& scene, const std::string& piece, const std::string& where) {
  // Taken anew on each call, because the lists change: after one right answer the names quiz has
  // four pieces left, not five.
  const Json targets = web::dragTargets(scene);
  GameObject* from = named(targets["pieces"], piece);
  GameObject* to = named(targets["places"], where);
  ASSERT_TRUE(from && to) << piece << " -> " << where << " in " << targets.dump();
  glm::vec2 a, b;
  // An ASSERT here leaves place() only. The test that called it goes on, so its own checks fail as
  // well.
  ASSERT_TRUE(web::dragPath(scene, *from, *to, a, b));
  InputFeed& feed = scene.service<Input>()->feed();
  // Writes every pointer field on each frame, so nothing is left over from the drag before.
  const auto frame = [&](glm::vec2 p, bool held, bool placed) {
    feed.pointer = p;
    feed.pointerGiven = true;
    feed.pointerPlaced = placed;
    feed.buttons = {held, false, false};
    scene.frame(kDt);
  };
  frame(a, true, true);
  // The float divisor matters: k / 8 in whole numbers would stay 0 until the last step. As
  // written, k = 2 is a quarter of the way and k = 8 lands on b.
  for (int k = 1; k <= 8; ++k) frame(a + (b - a) * (k / 8.0f), true, false);
  // The first of these frames is the release, as the button goes from held to not held while the
  // pointer rests on b.
  for (int k = 0; k < 3; ++k) frame(b, false, false);
}

// Keeps the order of the list, so the tests that compare whole vectors check the order too.
std::vector<std::string> names(const Json& list) {
  std::vector<std::string> out;
  for (const Json& e : list) out.push_back(e["name"].get<std::string>());
  return out;
}

TEST(WebDragTargets, NamesQuizPiecesAndPlacesInTheCurrentLanguage) {
  std::unique_ptr<Scene> scene = lesson("btn-names");
  ASSERT_TRUE(scene);
  const Json targets = web::dragTargets(*scene);
  EXPECT_EQ(names(targets["pieces"]),
            (std::vector<std::string>{"Nucleus", "Chloroplast", "Central vacuole", "Mitochondrion", "Cell wall"}));
  // One place per part (its pieces answer alike), no tag among them.
  const std::vector<std::string> places = names(targets["places"]);
  for (const char* part : {"Nucleus", "Chloroplast", "Central vacuole", "Mitochondrion", "Cell wall"})
    EXPECT_EQ(std::count(places.begin(), places.end(), part), 1) << part;
  // Restoring a progress text is used here to switch the language. No frame runs before the next
  // look, so the names have to follow at once.
  EXPECT_TRUE(web::restoreProgress(*scene, R"({"format": "exhibit-progress/2", "language": "30?01"})"));
  EXPECT_EQ(names(web::dragTargets(*scene)["pieces"])[0], "النواة");
}

// A wrong drop comes first and must leave the part unplaced; the right drop then counts one and
// takes the piece off the list.
TEST(WebDragTargets, NamesQuizByPickAndPlace) {
  std::unique_ptr<Scene> scene = lesson("btn-names");
  ASSERT_TRUE(scene);
  place(*scene, "Nucleus", "Central vacuole");
  EXPECT_EQ(read(*scene, "#names-wrong.active"), true);
  EXPECT_EQ(read(*scene, "#tag-nucleus:engine.StateMachine.variables.hit"), "#slot-vacuole");
  EXPECT_EQ(read(*scene, "#placed-nucleus.active"), false);
  // The tag is a piece again once its feedback has run.
  for (int i = 0; i < 30; ++i) scene->frame(kDt);
  place(*scene, "Nucleus", "Nucleus");
  EXPECT_EQ(read(*scene, "#placed-nucleus.active"), true);
  EXPECT_EQ(read(*scene, "#names-right.active"), true);
  EXPECT_EQ(read(*scene, "#namesquiz:engine.StateMachine.variables.placed"), 1);
  EXPECT_EQ(names(web::dragTargets(*scene)["pieces"]).size(), 4u);
}

TEST(WebDragTargets, AssemblyByPickAndPlace) {
  std::unique_ptr<Scene> scene = lesson("btn-assemble");
  ASSERT_TRUE(scene);
  const Json targets = web::dragTargets(*scene);
  // Eight pieces at the start. The wrong drop below must leave the drag count at 0, and the right
  // one raises it to 1, shows the part and hides its piece.
  EXPECT_EQ(targets["pieces"].size(), 8u);
  place(*scene, "Nucleus", "Central vacuole");
  EXPECT_EQ(read(*scene, "#assembly-wrong.active"), true);
  EXPECT_EQ(read(*scene, "KV_Data.LabelsManager.mdragcount"), 0);
  place(*scene, "Nucleus", "Nucleus");
  EXPECT_EQ(read(*scene, "KV_Data.LabelsManager.mdragcount"), 1);
  EXPECT_EQ(read(*scene, "#nucleus.active"), true);
  EXPECT_EQ(read(*scene, "#piece-nucleus.active"), false);
}

TEST(WebDragTargets, WordEquationSlotsAreNamedByTheirHalf) {
  std::unique_ptr<Scene> scene = lesson("btn-process");
  ASSERT_TRUE(scene);
  // Clicked in this order, with a third of a second after each, as the equation is reached through
  // the steps before it.
  for (const char* id : {"next-1", "next-2", "next-3", "btn-equation"}) {
    scene->objectById(id)->getComponent<UiButton>()->click();
    for (int i = 0; i < 20; ++i) scene->frame(kDt);
  }
  const Json targets = web::dragTargets(*scene);
  EXPECT_EQ(names(targets["pieces"]), (std::vector<std::string>{"Oxygen", "Water", "Glucose", "Carbon dioxide"}));
  EXPECT_EQ(names(targets["places"]),
            (std::vector<std::string>{"Reactant 1 (before the arrow)", "Reactant 2 (before the arrow)",
                                      "Product 1 (after the arrow)", "Product 2 (after the arrow)"}));
  place(*scene, "Oxygen", "Reactant 1 (before the arrow)");
  EXPECT_EQ(read(*scene, "#eq-why-oxygen.active"), true);
  for (int i = 0; i < 30; ++i) scene->frame(kDt);
  // Product 1 is the third of the four listed places, which matches the 3 at the end of the id
  // read next.
  place(*scene, "Oxygen", "Product 1 (after the arrow)");
  EXPECT_EQ(read(*scene, "#eq-placed-oxygen-3.active"), true);
  EXPECT_EQ(read(*scene, "#equation:engine.StateMachine.variables.placed"), 1);
}

// The labels view has nothing to drag, so both lists are empty.
TEST(WebDragTargets, NoPiecesNoPlaces) {
  std::unique_ptr<Scene> scene = lesson("btn-labels");
  ASSERT_TRUE(scene);
  const Json targets = web::dragTargets(*scene);
  EXPECT_TRUE(targets["pieces"].empty());
  EXPECT_TRUE(targets["places"].empty());
}

}  // namespace
}  // namespace exhibit
