/*
 * Plays timelines loaded from JSON to check clips that call a named method on a bound object, and
 * a track that changes a renderer's material. The message tests bind the key r to an object with a
 * MessageReceiver, which writes its calls to the vector that seen points at. The material tests
 * share one scene text, kMaterialScene, and reach its objects by id. load registers the receiver
 * type and hands over the scene, which callers check for null before use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "behaviour/timeline/change_material_track.h"
#include "behaviour/timeline/send_message_clips.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/render/renderer.h"
#include "engine/timeline/director.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// Receives the message clips' calls and writes down each argument with the
// type it arrived as (a float by its bits, so nothing rounds it for us).
class MessageReceiver : public Component {
 public:
  // Static because the loader creates the component, so a test has no instance to configure. It
  // points at a vector local to the test and goes back to null right after play(), before that
  // vector goes away.
  static inline std::vector<std::string>* seen = nullptr;
  void TakeInt(int v) { record("int " + std::to_string(v)); }
  void TakeFloat(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    record("float bits " + std::to_string(bits));
  }
  void TakeBool(bool v) { record(v ? "bool true" : "bool false"); }
  void TakeText(std::string v) { record("text [" + v + "]"); }
  void TakeNothing() { record("none"); }
  static void describe(TypeBuilder<MessageReceiver>& t) {
    t.name("test.MessageReceiver")
        .base<Component>()
        .op<&MessageReceiver::TakeInt>("TakeInt")
        .op<&MessageReceiver::TakeFloat>("TakeFloat")
        .op<&MessageReceiver::TakeBool>("TakeBool")
        .op<&MessageReceiver::TakeText>("TakeText")
        .op<&MessageReceiver::TakeNothing>("TakeNothing");
  }

 private:
  static void record(std::string what) {
    if (seen) seen->push_back(std::move(what));
  }
};

std::string floatBits(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return "float bits " + std::to_string(bits);
}

std::unique_ptr<Scene> load(const std::string& text) {
  if (!TypeOf<MessageReceiver>::info) Registry::global().add<MessageReceiver>();
  LoadResult loaded = loadSceneText("test.json", text);
  // A fatal check is not possible in a function that returns a value, so a failed load is reported
  // here and goes on as a null pointer.
  EXPECT_TRUE(loaded.scene) << formatErrors(loaded.errors);
  return std::move(loaded.scene);
}

// Extremes that a conversion through another type would change: the largest
// int (not a float), a float that is no short decimal, the empty text.
TEST(MessageClips, EachVariantPassesItsValueAsItsOwnType) {
  auto scene = load(R"({
    "format": "exhibit-scene/1",
    "assets": { "timelines": { "T": { "duration": 1, "tracks": [ { "type": "engine.PlayableTrack", "clips": [
      { "start": 0, "duration": 0.5, "asset": { "type": "SendMessageIntAsset", "m_TargetObject": { "binding": "r" },
        "m_MethodName": "TakeInt", "m_Value": 2147483647 } },
      { "start": 0, "duration": 0.5, "asset": { "type": "SendMessageIntAsset", "m_TargetObject": { "binding": "r" },
        "m_MethodName": "TakeInt", "m_Value": -2147483648 } },
      { "start": 0, "duration": 0.5, "asset": { "type": "SendMessageFloatAsset", "m_TargetObject": { "binding": "r" },
        "m_MethodName": "TakeFloat", "m_Value": 0.1 } },
      { "start": 0, "duration": 0.5, "asset": { "type": "SendMessageBoolAsset", "m_TargetObject": { "binding": "r" },
        "m_MethodName": "TakeBool", "m_Value": true } },
      { "start": 0, "duration": 0.5, "asset": { "type": "SendMessageStringAsset", "m_TargetObject": { "binding": "r" },
        "m_MethodName": "TakeText", "m_Value": "" } },
      { "start": 0, "duration": 0.5, "asset": { "type": "SendMessageAsset", "m_TargetObject": { "binding": "r" },
        "m_MethodName": "TakeNothing" } } ] } ] } } },
    "objects": [
      { "name": "R", "id": "r", "components": [ { "type": "test.MessageReceiver" } ] },
      { "name": "D", "id": "d", "components": [ { "type": "engine.Director", "timeline": "@T", "bindings": { "r": "#r" } } ] }
    ] })");
  ASSERT_TRUE(scene);
  std::vector<std::string> seen;
  MessageReceiver::seen = &seen;
  // No frame is run: the clips start at 0 and their calls arrive during play() itself.
  scene->objectById("d")->getComponent<Director>()->play();
  MessageReceiver::seen = nullptr;

  // The calls arrive in the order of the clips. Passed through a float, 2147483647 would come out
  // as 2147483648.
  EXPECT_EQ(seen, (std::vector<std::string>{"int 2147483647", "int -2147483648", floatBits(0.1f), "bool true",
                                             "text []", "none"}));
  for (const LogLine& line : scene->log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(MessageClips, AnInactiveTargetReceivesNothingAndAnIntOutOfRangeIsRefusedAtLoad) {
  auto scene = load(R"({
    "format": "exhibit-scene/1",
    "assets": { "timelines": { "T": { "duration": 1, "tracks": [ { "type": "engine.PlayableTrack", "clips": [
      { "start": 0, "duration": 0.5, "asset": { "type": "SendMessageAsset", "m_TargetObject": { "binding": "r" },
        "m_MethodName": "TakeNothing" } } ] } ] } } },
    "objects": [
      { "name": "R", "id": "r", "active": false, "components": [ { "type": "test.MessageReceiver" } ] },
      { "name": "D", "id": "d", "components": [ { "type": "engine.Director", "timeline": "@T", "bindings": { "r": "#r" } } ] }
    ] })");
  ASSERT_TRUE(scene);
  std::vector<std::string> seen;
  MessageReceiver::seen = &seen;
  scene->objectById("d")->getComponent<Director>()->play();
  MessageReceiver::seen = nullptr;
  EXPECT_TRUE(seen.empty());

  // 2147483648 is one more than the largest 32-bit int. The scene has no objects, so nothing can
  // play and the refusal has to come from loading the asset.
  LoadResult wide = loadSceneText("wide.json", R"({
    "format": "exhibit-scene/1",
    "assets": { "timelines": { "T": { "duration": 1, "tracks": [ { "type": "engine.PlayableTrack", "clips": [
      { "start": 0, "duration": 0.5, "asset": { "type": "SendMessageIntAsset", "m_MethodName": "TakeInt",
        "m_Value": 2147483648 } } ] } ] } } },
    "objects": [] })");
  EXPECT_FALSE(wide.scene) << "an int clip cannot hold a value beyond 32 bits";
}

// A covers 0 to 4 s and eases out from 2 s; B covers 3 to 7 s and eases in until 5 s, so they
// overlap from 3 to 4 s. The clip from 8 to 9 s has no material, and 7 to 8 s and 9 to 10 s have
// no clip.
constexpr const char* kMaterialScene = R"({
  "format": "exhibit-scene/1",
  "assets": {
    "materials": { "Own": {}, "A": {}, "B": {} },
    "timelines": { "T": { "duration": 10, "tracks": [ { "type": "ChangeMaterialTrack", "name": "m", "clips": [
      { "start": 0, "duration": 4, "easeOut": 2, "asset": { "type": "ChangeMaterialClip", "template": { "m_targetMaterial": "@A" } } },
      { "start": 3, "duration": 4, "easeIn": 2, "asset": { "type": "ChangeMaterialClip", "template": { "m_targetMaterial": "@B" } } },
      { "start": 8, "duration": 1, "asset": { "type": "ChangeMaterialClip", "template": {} } } ] } ] } } },
  "objects": [
    { "name": "Part", "id": "part", "components": [ { "type": "engine.MeshRenderer", "materials": [ "@Own" ] } ] },
    { "name": "D", "id": "d", "components": [
      { "type": "engine.Director", "timeline": "@T", "trackBindings": { "m": "#part" } } ] }
  ] })";

// Every frame of a cross-fade, the default's return and an empty clip: the
// mixer writes the slot each frame without allocating.
TEST(ChangeMaterialTrack, TheMixerAllocatesNothingPerFrame) {
  auto scene = load(kMaterialScene);
  ASSERT_TRUE(scene);
  Director* d = scene->objectById("d")->getComponent<Director>();
  d->play();
  // Runs before the count starts, so what the first frame sets up is not included.
  scene->frame(1.0f / 60);
  const long allocations = testing_support::countDuring([&] {
    // 540 steps of 1/60 s make 9 s, which after the first frame passes the end of the empty clip
    // at 9 s.
    for (int i = 0; i < 60 * 9; ++i) scene->frame(1.0f / 60);
  });
  EXPECT_EQ(allocations, 0);
}

TEST(ChangeMaterialTrack, AClipWithoutMaterialEmptiesTheSlotAndTheDefaultReturnsAfterIt) {
  auto scene = load(kMaterialScene);
  ASSERT_TRUE(scene);
  Director* d = scene->objectById("d")->getComponent<Director>();
  auto* renderer = scene->objectById("part")->getComponent<MeshRenderer>();
  Material* own = scene->assets().find<Material>("Own");
  Material* a = scene->assets().find<Material>("A");
  struct Case {
    double time;
    Material* expected;
    const char* why;
  };
  // A's weight is (4 - t) / 2 in its ease-out and B's is (t - 3) / 2 in its ease-in. At 3 s that
  // is 0.5 and 0, and A wins as the one active clip. At 3.5 s both are 0.25, and the remaining 0.5
  // outweighs either, so the default returns.
  const Case cases[] = {
      {1.0, a, "A alone"},
      {3.0, a, "A 0.5 with B at weight 0: one active clip"},
      {3.5, own, "A 0.25 and B 0.25 leave 0.5 to no clip: the default"},
      {8.5, nullptr, "the empty clip dominates: no material"},
      {9.5, own, "no clip: the default captured on the first frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The director is not played here: the time is set and evaluated by hand. The first
    // evaluation, at 1 s, still finds Own in the slot, and that is the default the later cases
    // return to.
    d->setTime(c.time);
    d->evaluate();
    EXPECT_EQ(renderer->sharedMaterial(), c.expected);
  }
  // Writing an empty material leaves the slot in place rather than removing it.
  EXPECT_EQ(renderer->sharedMaterials().size(), 1u);
}

}  // namespace
}  // namespace exhibit
