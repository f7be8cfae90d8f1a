/*
 * Builds small JSON scenes around a timeline, loads them as text and checks either the reported
 * errors or the way the loaded timeline plays. The helpers nest: oneClip puts a clip into a
 * timeline, and sceneWith puts a timeline into a scene with a director and a target object. The
 * error tests walk tables of broken inputs and compare message and JSON path. Text that names a
 * test type needs registerProbes first, because types are found by name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "timeline_probe.h"

namespace exhibit {
namespace {

using namespace testing_timeline;

std::string sceneFile() { return (std::filesystem::temp_directory_path() / "exhibit-timeline-test" / "scene.json").string(); }

// A scene with one timeline "Intro" (its JSON given) and a director playing it.
std::string sceneWith(const std::string& timeline, const std::string& directorFields = "") {
  // directorFields is pasted straight after the timeline value, so a non-empty one has to begin
  // with a comma. The director is component 0 of object 0, which is why the expected paths start
  // with /objects/0/components/0. Voice gives bindings an object to name as #voice.
  return R"({"assets": {"timelines": {"Intro": )" + timeline + R"(}},
  "objects": [
    {"name": "Director", "id": "director", "components": [{"type": "engine.Director", "timeline": "@Intro")" +
         directorFields + R"(}]},
    {"name": "Voice", "id": "voice"}
  ]})";
}

// The clip is always clip 0 of track 0, so a place inside it can be written as one fixed prefix
// plus a key.
std::string oneClip(const std::string& clip, const std::string& trackType = "engine.PlayableTrack") {
  return R"({"duration": 4, "tracks": [{"type": ")" + trackType + R"(", "name": "t", "clips": [)" + clip + "]}]}";
}

TEST(TimelineLoading, MalformedTimelinesAreErrorsWithTheirPlace) {
  registerProbes();
  const std::string clips = "/assets/timelines/Intro/tracks/0/clips/0";
  struct Case {
    std::string timeline;
    std::string message;
    std::string path;
  };
  // An unknown or badly typed key is reported at the key itself, a missing one at the object that
  // lacks it: the clip without start gives the path of the clip. The ease case adds 0.75 and 0.5
  // to 1.25 s, more than the 1 s clip, and concerns two keys, so it too is placed at the clip.
  const Case cases[] = {
      {R"({"duraton": 4})", "unknown key 'duraton' of a timeline; did you mean 'duration'?", "/assets/timelines/Intro/duraton"},
      {R"({"duration": -1})", "\"duration\" may not be negative", "/assets/timelines/Intro/duration"},
      {R"({"tracks": {}})", "expected \"tracks\" as an array of tracks", "/assets/timelines/Intro/tracks"},
      {R"({"tracks": [{"type": "engine.PlayableTrak"}]})",
       "unknown track type 'engine.PlayableTrak'; did you mean 'engine.PlayableTrack'?",
       "/assets/timelines/Intro/tracks/0/type"},
      {R"({"tracks": [{"type": "engine.LogClip"}]})", "'engine.LogClip' is a clip asset, not a track",
       "/assets/timelines/Intro/tracks/0/type"},
      {R"({"tracks": [{"name": "t"}]})", "a track needs a \"type\"", "/assets/timelines/Intro/tracks/0"},
      {R"({"tracks": [{"type": "engine.PlayableTrack", "clips": 3}]})", "expected \"clips\" as an array of clips",
       "/assets/timelines/Intro/tracks/0/clips"},
      {R"({"tracks": [{"type": "engine.PlayableTrack", "name": 3}]})", "expected the track's name as text",
       "/assets/timelines/Intro/tracks/0/name"},
      {oneClip(R"({"duration": 1, "asset": {"type": "engine.LogClip"}})"), "a clip needs \"start\" (seconds)", clips},
      {oneClip(R"({"start": 1, "asset": {"type": "engine.LogClip"}})"), "a clip needs \"duration\" (seconds)", clips},
      {oneClip(R"({"start": 1, "duration": -2, "asset": {"type": "engine.LogClip"}})"), "\"duration\" may not be negative",
       clips + "/duration"},
      {oneClip(R"({"start": "1", "duration": 1, "asset": {"type": "engine.LogClip"}})"),
       "expected \"start\" as a number of seconds", clips + "/start"},
      {oneClip(R"({"strat": 1, "start": 1, "duration": 1, "asset": {"type": "engine.LogClip"}})"),
       "unknown key 'strat' of a clip; did you mean 'start'?", clips + "/strat"},
      {oneClip(R"({"start": 1, "duration": 1, "easeIn": 0.75, "easeOut": 0.5, "asset": {"type": "engine.LogClip"}})"),
       "easeIn and easeOut together (1.25 s) exceed the clip's duration (1.0 s)", clips},
      {oneClip(R"({"start": 1, "duration": 1})"), "a clip needs an \"asset\"", clips},
      {oneClip(R"({"start": 1, "duration": 1, "asset": {"type": "engine.LogClp"}})"),
       "unknown clip asset type 'engine.LogClp'; did you mean 'engine.LogClip'?", clips + "/asset/type"},
      {oneClip(R"({"start": 1, "duration": 1, "asset": {"type": "engine.Director"}})"),
       "'engine.Director' is a component, not a clip asset", clips + "/asset/type"},
      {oneClip(R"({"start": 1, "duration": 1, "asset": {"type": "engine.LogClip", "txt": "hi"}})"),
       "unknown field 'txt' of 'engine.LogClip'; did you mean 'text'?", clips + "/asset/txt"},
      {oneClip(R"({"start": 1, "duration": 1, "asset": {"type": "engine.LogClip", "target": "#voice"}})"),
       "expected an exposed reference {\"binding\": \"key\"} or null", clips + "/asset/target"},
      {oneClip(R"({"start": 1, "duration": 1, "asset": {"type": "test.TemplateClip", "template": {"lable": "x"}}})"),
       "unknown field 'lable' of 'test.TemplateBehaviour'; did you mean 'label'?", clips + "/asset/template/lable"},
      {oneClip(R"({"start": 1, "duration": 1, "asset": {"type": "engine.LogClip"}})", "test.ProbeTrack"),
       "a track of type 'test.ProbeTrack' holds clips of type 'test.ProbeAsset', not 'engine.LogClip'",
       clips + "/asset/type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeline);
    LoadResult result = loadSceneText(sceneFile(), sceneWith(c.timeline));
    EXPECT_FALSE(result.ok());
    ASSERT_FALSE(result.errors.empty());
    bool found = false;
    // One mistake may lead to several errors, so the expected one is searched for anywhere in the
    // list; its path and line are then checked on that same entry.
    for (const LoadError& e : result.errors) {
      if (e.message.find(c.message) == std::string::npos) continue;
      found = true;
      EXPECT_EQ(e.path, c.path);
      EXPECT_GT(e.line, 0);
    }
    EXPECT_TRUE(found) << "got: " << result.errors.front().text();
  }
}

TEST(TimelineLoading, DirectorBindingsMustNameObjectsAndComponents) {
  const std::string timeline = R"({"duration": 1})";
  struct Case {
    std::string fields;
    std::string message;
    std::string path;
  };
  // Voice has no components, so a binding to its engine.Director fails although the object exists.
  const Case cases[] = {
      {R"(, "bindings": {"v": "#voyce"})", "no object has the id 'voyce'; did you mean '#voice'?",
       "/objects/0/components/0/bindings/v"},
      {R"(, "bindings": {"v": "#voice:engine.Director"})", "has no engine.Director component",
       "/objects/0/components/0/bindings/v"},
      {R"(, "trackBindings": {"t": 3})", "expected \"#id\" or \"#id:Type\"", "/objects/0/components/0/trackBindings/t"},
      {R"(, "wrapMode": "Looping")", "unknown member 'Looping'; did you mean 'Loop'?", "/objects/0/components/0/wrapMode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LoadResult result = loadSceneText(sceneFile(), sceneWith(timeline, c.fields));
    ASSERT_FALSE(result.ok());
    // Unlike the timeline cases, the expected error has to come first in the list.
    EXPECT_NE(result.errors.front().message.find(c.message), std::string::npos) << result.errors.front().text();
    EXPECT_EQ(result.errors.front().path, c.path);
  }
}

TEST(TimelineLoading, ALoadedTimelinePlaysItsClipsThroughTheBindings) {
  registerProbes();
  const std::string timeline = R"({"tracks": [
      {"type": "engine.PlayableTrack", "name": "lines", "clips": [
        {"start": 0.25, "duration": 0.5, "asset": {"type": "engine.LogClip", "text": "hello", "target": {"binding": "who"}}},
        {"start": 1, "duration": 0.5, "easeIn": 0.25, "asset": {"type": "engine.LogClip", "text": "fade", "frames": true}}]},
      {"type": "engine.PlayableTrack", "name": "templates", "clips": [
        {"start": 0, "duration": 2, "asset": {"type": "test.TemplateClip", "template": {"label": "copied", "count": 3}}}]}]})";
  // Both extra fields matter: playOnAwake starts the director without a call to play(), and the
  // binding connects the clip's key who to Voice.
  LoadResult result = loadSceneText(sceneFile(), sceneWith(timeline, R"(, "playOnAwake": true, "bindings": {"who": "#voice"})"));
  ASSERT_TRUE(result.ok()) << formatErrors(result.errors);
  Scene& scene = *result.scene;
  auto* director = scene.findFirst<Director>();
  ASSERT_NE(director, nullptr);
  // The clips end at 0.75, 1.5 and 2 s, and the latest end counts even though it is on the second
  // track.
  EXPECT_DOUBLE_EQ(director->duration(), 2.0) << "without a duration the timeline ends with its last clip";
  EXPECT_EQ(director->state(), PlayState::Playing);
  // The index depends on the order in which the graph creates its playables, so a change there can
  // move the template clip away from 3.
  auto* copy = director->graph()->playable(3).behaviour<TemplateBehaviour>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->label, "copied");
  EXPECT_EQ(copy->count, 3);
  // Six steps of 0.25 s reach 1.5 s and hit the clip edges exactly, since 0.25 has an exact binary
  // form. hello plays at 0.25 and pauses at 0.75. fade starts at 1 with weight 0, has weight 1 at
  // 1.25 when its ease-in ends, and pauses at 1.5.
  for (int i = 0; i < 6; ++i) scene.frame(0.25f);
  std::vector<std::string> lines;
  for (const LogLine& l : scene.log().lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"hello play [Voice]", "hello pause [Voice]", "fade play", "fade frame 0.00",
                                             "fade frame 1.00", "fade pause"}));
}

}  // namespace
}  // namespace exhibit
