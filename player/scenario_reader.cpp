/*
 * Turns a scenario's JSON into checked Step values and reports problems with their place in the
 * file. readScenario loads the document, then ScenarioReader goes through the top-level keys and
 * the steps, using one table of step kinds to recognise a step and the keys it may have. The small
 * helpers report their own errors and leave reading to go on, so one pass can show many mistakes.
 * The frame rate is read before the steps, because durations are converted to frames on the spot.
 * Success means that no error was added.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/registry.h"
#include "engine/data/scene_load_context.h"
#include "engine/data/settings_reader.h"
#include "player/scenario.h"
#include "player/input_track.h"

namespace exhibit {

namespace fs = std::filesystem;

// With `prefix` set the result reads "a LEVEL line starting with TEXT", otherwise "LEVEL TEXT";
// without a level that word is left out. The article goes when `none` is set, since the caller has
// just written "no". The text is dumped as JSON, so quotes and control characters in it stay
// visible.
std::string TextMatch::describe(bool none) const {
  std::string what = level ? std::string(logLevelName(*level)) + " " : "";
  return prefix ? (none ? "" : "a ") + what + "line starting with " + Json(text).dump() : what + Json(text).dump();
}

namespace {

// One row of the table that both recognises a step and limits its keys.
struct KindInfo {
  const char* name;
  StepKind kind;
  std::vector<std::string> extras;  // other keys the step may have
};

// Built once on first use and not changed after, so readStep may hold a pointer to a row. A new
// kind needs a row here and a case in readStep; without the row its name is reported as unknown.
const std::vector<KindInfo>& kinds() {
  static const std::vector<KindInfo> list = {
      {"wait", StepKind::Wait, {}},
      {"frames", StepKind::Frames, {}},
      {"call", StepKind::Call, {"op", "arg"}},
      {"message", StepKind::Message, {"name", "arg"}},
      {"set", StepKind::Set, {"value"}},
      {"tap", StepKind::Tap, {}},
      {"click", StepKind::Click, {"button"}},
      {"press", StepKind::Press, {}},
      {"release", StepKind::Release, {}},
      {"drag", StepKind::Drag, {}},
      {"pinch", StepKind::Pinch, {}},
      {"touches", StepKind::Touches, {"buttons", "pointer"}},
      {"axis", StepKind::Axis, {"seconds"}},
      {"wheel", StepKind::Wheel, {}},
      {"fire1", StepKind::Fire1, {}},
      {"language", StepKind::Language, {}},
      {"reload", StepKind::Reload, {}},
      {"relaunch", StepKind::Relaunch, {"saved"}},
      {"screen", StepKind::Screen, {}},
      {"expect", StepKind::Expect, {}},
      {"expectLog", StepKind::ExpectLog, {}},
      {"expectNoLog", StepKind::ExpectNoLog, {}},
      {"expectLogCount", StepKind::ExpectLogCount, {}},
      {"expectSounds", StepKind::ExpectSounds, {}},
      {"track", StepKind::Track, {}},
      {"expectState", StepKind::ExpectState, {}},
      {"expectEvent", StepKind::ExpectEvent, {}},
      {"expectNoEvent", StepKind::ExpectNoEvent, {}},
  };
  return list;
}

// An empty `near` adds nothing, so the result of nearestName can be passed straight in.
std::string suggest(const std::string& near) { return near.empty() ? "" : "; did you mean '" + near + "'?"; }
// Comment keys start with an underscore, so "_why" is skipped wherever keys are checked through
// this.
bool isComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

// An expected value or a text match, with its comment keys dropped at every depth.
Json withoutComments(const Json& v) {
  // {"a": 1, "_why": "x"} becomes {"a": 1}. Arrays keep their length and order, as only object
  // keys can be comments.
  if (v.is_object()) {
    Json out = Json::object();
    for (auto it = v.begin(); it != v.end(); ++it)
      if (!isComment(it.key())) out[it.key()] = withoutComments(it.value());
    return out;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const Json& x : v) out.push_back(withoutComments(x));
    return out;
  }
  return v;
}

// Reads one loaded document into one Scenario. The document is part of that Scenario, so it must
// be loaded before read() is called, and error() takes its line and column from it.
class ScenarioReader {
 public:
  ScenarioReader(Scenario& out, std::vector<LoadError>& errors) : sc_(out), doc_(out.document), errors_(errors) {}

  void read() {
    const Json& root = doc_.json;
    // The rest indexes the root by key, so anything but an object ends here. Later faults, apart
    // from missing steps, let reading go on.
    if (!root.is_object()) {
      error("", "expected a scenario: an object with \"scene\" and \"steps\"");
      return;
    }
    // "$schema" names the JSON Schema an editor completes with (exhibit schema).
    static const std::vector<std::string> keys = {"$schema", "name", "scene", "fps", "settings", "allowLog", "steps"};
    for (auto it = root.begin(); it != root.end(); ++it)
      if (!isComment(it.key()) && std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        error(pointerChild("", it.key()), "unknown key '" + it.key() + "'" + suggest(nearestName(it.key(), keys)), true);

    // The default name is the file name without its ending: "quiz.scenario.json" gives "quiz",
    // while "quiz.json" has no such ending and stays whole. A "name" key then replaces it.
    sc_.name = fs::path(doc_.file).filename().string();
    if (auto cut = sc_.name.rfind(".scenario.json"); cut != std::string::npos) sc_.name.erase(cut);
    if (root.contains("name")) {
      if (!root["name"].is_string()) error("/name", "expected the scenario's name as text");
      else sc_.name = root["name"].get<std::string>();
    }
    if (!root.contains("scene") || !root["scene"].is_string() || root["scene"].get<std::string>().empty()) {
      error(root.contains("scene") ? "/scene" : "", "a scenario needs \"scene\": the scene file or module folder, relative to this file");
    } else {
      fs::path base = fs::path(doc_.file).parent_path();
      const std::string written = root["scene"].get<std::string>();
      // Relative to the scenario file, or absolute; it may name a scene of
      // another module (the scene's own paths stay inside its folder, as the
      // scene loader sees to).
      sc_.sceneFile = (fs::path(written).is_absolute() ? fs::path(written) : base / written).lexically_normal().string();
      std::error_code ec;
      // Tested before the file is looked for, so the message names the real cause and not a
      // missing file. The lookups below take an error code, so a path that cannot be examined does
      // not throw.
      if (written.find('\\') != std::string::npos) {
        error("/scene", "the path '" + written + "' has a '\\': folders are separated by '/'");
      } else if (!fs::exists(sc_.sceneFile, ec))
        error("/scene", "no scene file or module folder at " + sc_.sceneFile);
      else if (fs::is_directory(sc_.sceneFile, ec) && !fs::exists(fs::path(sc_.sceneFile) / "scene.json", ec))
        error("/scene", "the module folder " + sc_.sceneFile + " has no scene.json");
    }
    if (root.contains("fps")) {
      const Json& f = root["fps"];
      // The rate must be settled before any step is read, since framesOf multiplies by it. After a
      // bad value the default of 60 stays, and the steps can still be checked.
      if (!f.is_number() || f.get<double>() <= 0 || f.get<double>() > 10000) error("/fps", "expected frames per second, a number greater than 0 and at most 10000");
      else sc_.fps = f.get<double>();
    }
    if (root.contains("settings")) {
      if (!root["settings"].is_object()) {
        error("/settings", "expected an object of settings");
      } else {
        // Checked now, so that a typo here is reported with the other
        // problems of the file rather than only once the scene loads.
        sc_.settings = root["settings"];
        // A context of its own collects the errors of this trial reading, and they are copied over
        // afterwards. The parsed result is thrown away; what the scenario keeps is the JSON as
        // written.
        SceneLoadContext ctx(doc_, fs::path(doc_.file).parent_path());
        SceneSettings ignored;
        readSettings(sc_.settings, ignored, ctx, "/settings");
        errors_.insert(errors_.end(), ctx.errors().begin(), ctx.errors().end());
      }
    }
    if (root.contains("allowLog")) readAllowLog(root["allowLog"]);
    if (!root.contains("steps") || !root["steps"].is_array()) {
      error(root.contains("steps") ? "/steps" : "", "a scenario needs \"steps\": an array of steps");
      return;
    }
    const Json& steps = root["steps"];
    // A double holds the sum without overflow, however many steps the file has.
    double total = 0;
    bool totalReported = false;
    for (size_t i = 0; i < steps.size(); ++i) {
      Step step;
      // The index in the file, not in the list of accepted steps. The two drift apart once a
      // faulty step is left out.
      step.number = static_cast<int>(i);
      step.pointer = pointerChild("/steps", i);
      // A faulty step is skipped, and the next ones are still read and checked.
      if (!readStep(steps[i], step)) continue;
      // Input steps add a frame or two around their own (a tap is two).
      total += static_cast<double>(step.frames) + 2;
      // Two steps of 60000000 frames each pass their own limit but come to 120000004 together, so
      // the second is reported. The flag keeps the steps after it from repeating the message.
      if (total > kMaxFrames && !totalReported) {
        totalReported = true;
        error(step.pointer, "the steps up to this one take more than " + frameLimit() +
                                " frames in all, the limit of a scenario");
      }
      sc_.steps.push_back(std::move(step));
    }
  }

 private:
  void error(const std::string& pointer, const std::string& message, bool key = false) {
    errors_.push_back(doc_.errorAt(pointer, message, key));
  }

  // Reads one step in three stages: find its kind, refuse keys that kind does not take, then read
  // the values. The kind must be known first because the allowed keys depend on it, and JSON keys
  // may come in any order.
  bool readStep(const Json& json, Step& step) {
    if (!json.is_object()) {
      error(step.pointer, "expected a step: an object such as {\"wait\": 0.5}");
      return false;
    }
    const KindInfo* kind = nullptr;
    std::string first;
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (isComment(it.key())) continue;
      // Remembered for the case where no key is a kind; this is then the key reported as misspelt.
      if (first.empty()) first = it.key();
      for (const KindInfo& k : kinds())
        if (it.key() == k.name) {
          // {"wait": 1, "fire1": true} stops here. A step does one thing, and two kinds would
          // leave their order open.
          if (kind) {
            error(pointerChild(step.pointer, it.key()),
                  std::string("a step has one kind; this one has both '") + kind->name + "' and '" + k.name + "'", true);
            return false;
          }
          kind = &k;
        }
    }
    // An object with nothing but comment keys counts as empty, since `first` is then still unset.
    if (!kind) {
      std::vector<std::string> names;
      for (const KindInfo& k : kinds()) names.push_back(k.name);
      if (first.empty()) error(step.pointer, "an empty step; expected a step kind such as \"wait\"");
      else error(pointerChild(step.pointer, first), "unknown step kind '" + first + "'" + suggest(nearestName(first, names)), true);
      return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (isComment(it.key()) || it.key() == kind->name) continue;
      if (std::find(kind->extras.begin(), kind->extras.end(), it.key()) == kind->extras.end()) {
        std::string near = nearestName(it.key(), kind->extras);
        error(pointerChild(step.pointer, it.key()),
              "unknown key '" + it.key() + "' in a '" + kind->name + "' step" + suggest(near), true);
        return false;
      }
    }
    step.kind = kind->kind;
    const std::string at = pointerChild(step.pointer, kind->name);
    const Json& v = json[kind->name];
    // The helpers add to errors_ and most of their results are ignored below. Comparing the count
    // at the end is what decides whether the step is accepted, so a new case has to report its
    // faults through error().
    size_t before = errors_.size();
    switch (step.kind) {
      case StepKind::Wait:
        // At 60 frames per second {"wait": 0.5} becomes 30 frames. The conversion is skipped for a
        // bad number, which has already been reported.
        if (number(v, at, step.seconds, 0)) framesOf(step.seconds, at, step.frames);
        break;
      case StepKind::Frames:
        wholeNumber(v, at, step.frames);
        break;
      case StepKind::Call:
        // Operation and argument are read once the reference holds, so a bad reference is not
        // followed by further messages about the same step.
        if (reference(v, at, step, true)) {
          operationName(json, step, "op", "a call needs \"op\": the operation's name");
          argument(json, step);
        }
        break;
      case StepKind::Message:
        if (reference(v, at, step, false)) {
          operationName(json, step, "name", "a message needs \"name\"");
          argument(json, step);
        }
        break;
      case StepKind::Set:
        if (path(v, at, step.path)) {
          // Presence is tested, not content: an explicit null is a value and is stored.
          if (!json.contains("value")) error(step.pointer, "a set step needs \"value\"");
          else step.value = json["value"];
        }
        break;
      case StepKind::Tap:
      case StepKind::Press:
      case StepKind::Release:
        target(v, at, step.target);
        break;
      case StepKind::Click:
        // The button is optional and stays 0 when absent. 1.0 is accepted as button 1, as whole()
        // goes by value and not by spelling.
        if (target(v, at, step.target) && json.contains("button")) {
          const Json& b = json["button"];
          if (!whole(b, 0, 2)) error(pointerChild(step.pointer, "button"), "expected pointer button 0, 1 or 2");
          else step.button = static_cast<int>(b.get<double>());
        }
        break;
      case StepKind::Drag: readDrag(v, at, step); break;
      case StepKind::Pinch: readPinch(v, at, step); break;
      case StepKind::Touches: readTouches(json, at, step); break;
      case StepKind::Axis: readAxis(json, at, step); break;
      case StepKind::Wheel: {
        double w = 0;
        // The low bound lets the wheel turn both ways. As it is not zero, a refusal says "expected
        // a number" without "0 or more".
        if (number(v, at, w, -1e9)) step.wheel = static_cast<float>(w);
        break;
      }
      case StepKind::Fire1:
        if (!v.is_boolean()) error(at, "expected true (\"Fire1\" goes down for one frame)");
        else step.fire1 = v.get<bool>();
        break;
      case StepKind::Language:
        if (!v.is_string()) error(at, "expected the language pair as text, such as \"30?01\"");
        else step.text = v.get<std::string>();
        break;
      case StepKind::Reload:
        // Compared with the JSON value true, so false, 1 and "true" are all refused.
        if (v != true) error(at, "expected true");
        break;
      case StepKind::Relaunch:
        if (!v.is_string() || (v != "page" && v != "platform"))
          error(at, "expected \"page\" (the page's storage) or \"platform\" (a learning platform's suspended state)");
        else step.text = v.get<std::string>();
        // The saved text is optional and must be a text when present. It goes into step.value, the
        // field that a set step uses for its own value.
        if (auto it = json.find("saved"); it != json.end() && !it->is_string())
          error(pointerChild(step.pointer, "saved"), "expected the saved text to restore, as a text");
        else if (it != json.end()) step.value = *it;
        break;
      case StepKind::Screen:
        // The size is checked before the elements are indexed, and the range before the casts. The
        // lower limit of 1 also keeps a width of zero free to mean that no size was set, as the
        // scene checks rely on.
        if (!v.is_array() || v.size() != 2 || !whole(v[0], 1, 16384) || !whole(v[1], 1, 16384))
          error(at, "expected the screen's size in pixels, [width, height], each a whole number from 1 to 16384");
        else step.screen = {static_cast<int>(v[0].get<double>()), static_cast<int>(v[1].get<double>())};
        break;
      case StepKind::Expect: readExpect(v, at, step); break;
      case StepKind::ExpectLog:
      case StepKind::ExpectNoLog:
        // A single line and an array both end up in `matches`, so whoever runs the step handles
        // one form. An empty array is refused, because it would expect nothing. Each line gets its
        // slot before it is read, and a bad one refuses the whole step.
        if (v.is_array()) {
          if (v.empty()) error(at, "expected the log lines, at least one");
          for (size_t i = 0; i < v.size(); ++i) textMatch(v[i], pointerChild(at, i), step.matches.emplace_back());
        } else {
          textMatch(v, at, step.matches.emplace_back());
        }
        break;
      case StepKind::ExpectLogCount:
        if (!v.is_object() || !v.contains("text") || !v.contains("count")) {
          error(at, "expected {\"text\": TEXT, \"count\": N}");
        } else {
          // Extra keys are reported without stopping, so the text and the count are still checked
          // in the same pass.
          for (auto it = v.begin(); it != v.end(); ++it)
            if (!isComment(it.key()) && it.key() != "text" && it.key() != "count")
              error(pointerChild(at, it.key()), "unknown key '" + it.key() + "'" + suggest(nearestName(it.key(), {"text", "count"})), true);
          textMatch(v["text"], pointerChild(at, "text"), step.match);
          wholeNumber(v["count"], pointerChild(at, "count"), step.count);
        }
        break;
      case StepKind::ExpectSounds: readSounds(v, at, step); break;
      case StepKind::Track: {
        // readTrack hands back pairs of pointer and message, which become ordinary errors here so
        // that the track is refused like any other step. Its length is copied to step.frames and
        // so counts towards the scenario's limit. Copies of the step share the one track.
        auto track = std::make_shared<Track>();
        std::vector<std::pair<std::string, std::string>> problems;
        readTrack(v, at, *track, problems);
        for (const auto& [where, message] : problems) error(where, message);
        step.frames = track->totalFrames;
        step.track = std::move(track);
        break;
      }
      case StepKind::ExpectState:
        // Length and digits are both tested: sixteen characters with a capital "A" among them are
        // refused, since hashes are compared as text and not as numbers.
        if (!v.is_string() || v.get<std::string>().size() != 16 ||
            v.get<std::string>().find_first_not_of("0123456789abcdef") != std::string::npos)
          error(at, "expected a state hash, 16 hexadecimal digits in lower case (as `exhibit test --state` prints it)");
        else step.text = v.get<std::string>();
        break;
      case StepKind::ExpectEvent:
      case StepKind::ExpectNoEvent: readEvent(v, at, step); break;
    }
    return errors_.size() == before;
  }

  // Reads a finite number no smaller than `min`, which is itself allowed. On failure `out` keeps
  // its value, so a default set by the caller survives. A `min` of 0 also selects the wording of
  // the message.
  bool number(const Json& v, const std::string& at, double& out, double min) {
    // Values end up in floats: keep them well inside a float's range.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || std::abs(v.get<double>()) > 1e30) {
      error(at, min == 0 ? "expected a number, 0 or more" : "expected a number");
      return false;
    }
    out = v.get<double>();
    return true;
  }

  // round(S x fps), kept to the same bound as a step's "frames".
  bool framesOf(double seconds, const std::string& at, long& out) {
    const double frames = std::round(seconds * sc_.fps);
    // Written as a negated comparison so that a NaN is refused as well. At 50 frames per second
    // the longest duration is 2000000 seconds.
    if (!(frames <= kMaxFrames)) {
      char text[96];
      std::snprintf(text, sizeof text, "too long: at most %g seconds at %g frames per second", kMaxFrames / sc_.fps, sc_.fps);
      error(at, text);
      return false;
    }
    out = static_cast<long>(frames);
    return true;
  }

  // Held as a double, so that values are compared before they are cast: a number too large for a
  // long must not reach the cast.
  static constexpr double kMaxFrames = kMaxScenarioFrames;
  static std::string frameLimit() { return std::to_string(kMaxScenarioFrames); }

  // A whole number, also when written with a fraction of zero ("2.0").
  static bool whole(const Json& v, double min, double max) {
    // The type is tested first, because get<double>() throws on a text. Both ends of the range are
    // included, so whole(v, 0, 2) takes 0, 1, 2 and 2.0 but not 1.5 or 3.
    return v.is_number() && std::floor(v.get<double>()) == v.get<double>() && v.get<double>() >= min && v.get<double>() <= max;
  }

  bool wholeNumber(const Json& v, const std::string& at, long& out) {
    // The second call to whole() tells the two faults apart: 200000000 is whole but over the limit
    // and is told so, while 1.5 and -1 are told that a whole number is expected.
    if (!whole(v, 0, kMaxFrames)) {
      error(at, whole(v, 0, 1e300) ? "expected a whole number, at most " + frameLimit() + " (the limit of a scenario)"
                                  : std::string("expected a whole number, 0 or more"));
      return false;
    }
    out = static_cast<long>(v.get<double>());
    return true;
  }

  // Splits "#door:Lever" into the id "door" and the type "Lever" and looks the type up. `typed`
  // says whether a type may follow: calls allow one, messages do not. Whether the object exists is
  // not asked here, because no scene is loaded yet.
  bool reference(const Json& v, const std::string& at, Step& step, bool typed) {
    std::string text = v.is_string() ? v.get<std::string>() : "";
    // A lone "#" is too short, so it is refused together with values that are not text at all.
    if (text.size() < 2 || text[0] != '#') {
      error(at, typed ? "expected \"#id\" or \"#id:Type\"" : "expected \"#id\"");
      return false;
    }
    size_t colon = text.find(':');
    // The colon sits at 5 in "#door:Lever", and the id starts at 1, so its length is 5 - 1 = 4.
    // Without a colon the rest of the text is the id.
    step.id = text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    if (colon == std::string::npos) return true;
    if (!typed) {
      error(at, "a message goes to every component of the object: write \"#id\" without a type");
      return false;
    }
    std::string typeName = text.substr(colon + 1);
    const TypeInfo* type = Registry::global().find(typeName);
    // A name registered in another category is treated as unknown too, and suggestions come from
    // the component types alone.
    if (!type || type->category != &kComponentCategory) {
      error(at, "unknown component type '" + typeName + "'" + suggest(Registry::global().nearest(typeName, kComponentCategory)));
      return false;
    }
    step.type = type;
    return true;
  }

  // The operation a call or message names under `key`: a non-empty text.
  void operationName(const Json& json, Step& step, const char* key, const std::string& needed) {
    // Presence is tested before the value is read. The error points at the key when it is there
    // with a bad value, and at the whole step when it is missing.
    if (json.contains(key) && json[key].is_string() && !json[key].get<std::string>().empty())
      step.op = json[key].get<std::string>();
    else
      error(json.contains(key) ? pointerChild(step.pointer, key) : step.pointer, needed);
  }

  void argument(const Json& json, Step& step) {
    // No argument leaves step.arg as the null it starts with, the same as writing null.
    if (!json.contains("arg")) return;
    const Json& a = json["arg"];
    if (a.is_array() || a.is_object()) {
      error(pointerChild(step.pointer, "arg"), "expected no argument, a bool, a number or a text");
    } else if (a.is_number_float() && !(std::abs(a.get<double>()) <= 3.4e38)) {
      error(pointerChild(step.pointer, "arg"), "a number out of range: operations take floats, at most 3.4e38");
    } else {
      step.arg = a;
    }
  }

  bool path(const Json& v, const std::string& at, ValuePath& out) {
    std::string why;
    if (!v.is_string()) {
      error(at, "expected a path such as \"#id.active\" or \"#id:Type.field\"");
      return false;
    }
    // The grammar of a path belongs to parseValuePath; here its reason is joined to the text as
    // written, so the author sees both.
    if (!parseValuePath(v.get<std::string>(), out, why)) {
      error(at, "bad path \"" + v.get<std::string>() + "\": " + why);
      return false;
    }
    return true;
  }

  // Fills the id or the point, which is how later code tells them apart: an empty id means the
  // point counts. "#lamp.top" gives the id "lamp.top". A colon is kept as part of the id as well,
  // unlike in reference().
  bool target(const Json& v, const std::string& at, Target& out) {
    // Everything after '#' is the id (an id may hold dots); the scene says
    // whether there is such an object.
    if (v.is_string() && v.get<std::string>().size() > 1 && v.get<std::string>()[0] == '#') {
      out.id = v.get<std::string>().substr(1);
      return true;
    }
    // The limit applies to both signs, so negative points pass. Points beyond the screen are left
    // for the scene checks, as the screen's size is not known here.
    auto coordinate = [](const Json& c) { return c.is_number() && std::abs(c.get<double>()) < 1e7; };
    if (v.is_array() && v.size() == 2 && coordinate(v[0]) && coordinate(v[1])) {
      out.point = {v[0].get<float>(), v[1].get<float>()};
      return true;
    }
    error(at, "expected a screen point [x, y] in pixels or \"#id\"");
    return false;
  }

  // "allowLog": ["warning", "error"]: the levels the scenario lets the engine log.
  void readAllowLog(const Json& v) {
    static const std::vector<std::string> levels = {"warning", "error"};
    // Set once and left alone by the loop, so it just tells whether the value is an array. An
    // element that is neither level is reported at its own place and ends the reading. An empty
    // array is accepted and allows neither level.
    bool ok = v.is_array();
    for (size_t i = 0; ok && i < v.size(); ++i) {
      if (v[i] == "warning") {
        sc_.allowWarnings = true;
      } else if (v[i] == "error") {
        sc_.allowErrors = true;
      } else {
        error(pointerChild("/allowLog", i), "expected \"warning\" or \"error\"" +
                                               (v[i].is_string() ? suggest(nearestName(v[i].get<std::string>(), levels)) : ""));
        return;
      }
    }
    if (!ok) error("/allowLog", "expected the levels the engine may log without failing the scenario: [\"warning\"], [\"error\"] or both");
  }

  // TEXT, {"startsWith": PREFIX}, or either of those under a level:
  // {"warning": TEXT}, {"error": TEXT}, {"info": TEXT}.
  void textMatch(const Json& authored, const std::string& at, TextMatch& out, bool levelAllowed = true) {
    static const std::vector<std::string> keys = {"startsWith", "warning", "error", "info"};
    // Comments go first, because the test below wants exactly one key: {"warning": "x", "_why":
    // "y"} must still count as one.
    const Json v = withoutComments(authored);
    if (v.is_string()) {
      out = {v.get<std::string>(), false, std::nullopt};
      return;
    }
    if (v.is_object() && v.size() == 1) {
      const std::string key = v.begin().key();
      if (key == "startsWith" && v.begin().value().is_string()) {
        out = {v.begin().value().get<std::string>(), true, std::nullopt};
        return;
      }
      if (levelAllowed && (key == "warning" || key == "error" || key == "info")) {
        // Reads the inner match with levels switched off, so a level inside a level is refused.
        // The inner call assigns the whole of `out` and would wipe a level set earlier, so the
        // level is added after it. {"warning": {"startsWith": "No clip"}} ends as the prefix "No
        // clip" at level Warning.
        textMatch(v.begin().value(), pointerChild(at, key), out, false);
        out.level = key == "warning" ? LogLevel::Warning : key == "error" ? LogLevel::Error : LogLevel::Info;
        return;
      }
      // A known key that gets this far has the wrong value or is a second level, so it falls
      // through to the general message. So does an unknown key that resembles nothing.
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        const std::string near = nearestName(key, levelAllowed ? keys : std::vector<std::string>{"startsWith"});
        if (!near.empty()) {
          error(pointerChild(at, key), "unknown key '" + key + "'" + suggest(near), true);
          return;
        }
      }
    }
    error(at, levelAllowed ? "expected the log line as text, {\"startsWith\": PREFIX}, or either under its level: "
                             "{\"warning\": TEXT}, {\"error\": TEXT}, {\"info\": TEXT}"
                           : "expected the log line as text, or {\"startsWith\": PREFIX}");
  }

  void checkKeys(const Json& v, const std::string& at, const std::vector<std::string>& keys) {
    // Reports every unknown key and returns nothing; the error count decides in readStep.
    for (auto it = v.begin(); it != v.end(); ++it)
      if (!isComment(it.key()) && std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        error(pointerChild(at, it.key()), "unknown key '" + it.key() + "'" + suggest(nearestName(it.key(), keys)), true);
  }

  void readDrag(const Json& v, const std::string& at, Step& step) {
    // The required keys are tested first, since the lines below index them directly in a const
    // object, where a missing key must not be looked up.
    if (!v.is_object() || !v.contains("from") || !v.contains("to")) {
      error(at, "expected {\"from\": TARGET, \"to\": TARGET, \"seconds\": S, \"with\": \"touch\"}");
      return;
    }
    checkKeys(v, at, {"from", "to", "seconds", "with"});
    target(v["from"], pointerChild(at, "from"), step.target);
    target(v["to"], pointerChild(at, "to"), step.to);
    if (v.contains("seconds")) number(v["seconds"], pointerChild(at, "seconds"), step.seconds, 0);
    if (v.contains("with")) {
      // The accepted words are stored as text in step.with, whose default "touch" stays when the
      // key is absent.
      static const std::vector<std::string> withs = {"touch", "button0", "button1"};
      const Json& w = v["with"];
      if (!w.is_string() || std::find(withs.begin(), withs.end(), w.get<std::string>()) == withs.end())
        error(pointerChild(at, "with"), "expected \"touch\", \"button0\" or \"button1\"" +
                                            (w.is_string() ? suggest(nearestName(w.get<std::string>(), withs)) : ""));
      else step.with = w.get<std::string>();
    }
    // Without "seconds" the duration is 0, which would round to no frames; the minimum of one
    // gives the drag a frame to move in.
    if (framesOf(step.seconds, pointerChild(at, "seconds"), step.frames)) step.frames = std::max(1L, step.frames);
  }

  void readPinch(const Json& v, const std::string& at, Step& step) {
    if (!v.is_object() || !v.contains("at") || !v.contains("from") || !v.contains("to")) {
      error(at, "expected {\"at\": [x, y], \"from\": D0, \"to\": D1, \"seconds\": S}");
      return;
    }
    checkKeys(v, at, {"at", "from", "to", "seconds"});
    target(v["at"], pointerChild(at, "at"), step.target);
    double d0 = 0, d1 = 0;
    // The distances go to `from` and `until`, because `to` is a Target that belongs to drags. A
    // pinch may shrink as well as grow, so neither distance has to be the larger.
    if (number(v["from"], pointerChild(at, "from"), d0, 0)) step.from = static_cast<float>(d0);
    if (number(v["to"], pointerChild(at, "to"), d1, 0)) step.until = static_cast<float>(d1);
    if (v.contains("seconds")) number(v["seconds"], pointerChild(at, "seconds"), step.seconds, 0);
    if (framesOf(step.seconds, pointerChild(at, "seconds"), step.frames)) step.frames = std::max(1L, step.frames);
  }

  // Takes the whole step, not just its list, because "buttons" and "pointer" stand beside
  // "touches" and not inside it.
  void readTouches(const Json& json, const std::string& at, Step& step) {
    static const std::vector<std::pair<std::string, TouchPhase>> phases = {
        {"began", TouchPhase::Began}, {"moved", TouchPhase::Moved}, {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended}, {"canceled", TouchPhase::Canceled}};
    const Json& list = json["touches"];
    if (!list.is_array()) {
      error(at, "expected an array of touches [{\"id\": 0, \"phase\": \"began\", \"at\": [x, y]}]");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& t = list[i];
      std::string p = pointerChild(at, i);
      if (!t.is_object() || !t.contains("phase") || !t.contains("at")) {
        error(p, "expected {\"id\": 0, \"phase\": \"began\", \"at\": [x, y]}");
        // Goes on to the next touch, so several malformed ones are reported in one pass.
        continue;
      }
      checkKeys(t, p, {"id", "phase", "at"});
      AuthoredTouch touch;
      long id = 0;
      // The id may be left out and is then 0. The limit inside wholeNumber keeps the cast to int
      // in range.
      if (t.contains("id") && wholeNumber(t["id"], pointerChild(p, "id"), id)) touch.id = static_cast<int>(id);
      bool known = false;
      std::vector<std::string> names;
      // Phases as the engine's enum writes them ("Began") and the British
      // "cancelled" mean the same.
      std::string written = t["phase"].is_string() ? t["phase"].get<std::string>() : "";
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a plain char can hold for letters outside ASCII.
      for (char& c : written) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (written == "cancelled") written = "canceled";
      for (auto& [name, phase] : phases) {
        // Names are gathered along with the search, to be offered if the phase is unknown.
        names.push_back(name);
        if (written == name) {
          touch.phase = phase;
          known = true;
        }
      }
      if (!known)
        error(pointerChild(p, "phase"), "expected a phase: began, moved, stationary, ended or canceled" +
                                            (t["phase"].is_string() ? suggest(nearestName(t["phase"].get<std::string>(), names)) : ""));
      target(t["at"], pointerChild(p, "at"), touch.at);
      step.touches.push_back(touch);
    }
    if (json.contains("buttons")) {
      const Json& b = json["buttons"];
      std::vector<int> held;
      bool ok = b.is_array();
      // Stops at the first bad element, so one message covers the array. An empty array is valid
      // and sets an empty list, which the optional keeps apart from a step that says nothing about
      // buttons.
      for (size_t i = 0; ok && i < b.size(); ++i) {
        ok = whole(b[i], 0, 2);
        if (ok) held.push_back(static_cast<int>(b[i].get<double>()));
      }
      if (!ok) error(pointerChild(step.pointer, "buttons"), "expected an array of the pointer buttons held: 0, 1 or 2");
      else step.buttons = held;
    }
    if (json.contains("pointer")) {
      // Read into a local first, so pointerAt stays unset unless the target is good.
      Target t;
      if (target(json["pointer"], pointerChild(step.pointer, "pointer"), t)) step.pointerAt = t;
    }
  }

  void readAxis(const Json& json, const std::string& at, Step& step) {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
    const Json& v = json["axis"];
    if (!v.is_object() || v.empty()) {
      error(at, "expected the axes to hold, such as {\"Horizontal\": 1}");
      return;
    }
    // Every axis is checked on its own and a bad one is skipped, so the good ones and "seconds"
    // are still read.
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (isComment(it.key())) continue;
      std::string p = pointerChild(at, it.key());
      if (std::find(names.begin(), names.end(), it.key()) == names.end()) {
        error(p, "unknown axis '" + it.key() + "'" + suggest(nearestName(it.key(), names)), true);
        continue;
      }
      double value = 0;
      // Values are not limited to -1 to 1; the low bound of -1e9 is there to let negative ones
      // through.
      if (number(it.value(), p, value, -1e9)) step.axes.push_back({it.key(), static_cast<float>(value)});
    }
    if (!json.contains("seconds")) error(step.pointer, "an axis step needs \"seconds\": how long the axes are held");
    else if (number(json["seconds"], pointerChild(step.pointer, "seconds"), step.seconds, 0))
      framesOf(step.seconds, pointerChild(step.pointer, "seconds"), step.frames);
  }

  void readExpect(const Json& v, const std::string& at, Step& step) {
    // An empty object is refused, as a step that expects nothing would pass whatever happened.
    if (!v.is_object() || v.empty()) {
      error(at, "expected an object of PATH: VALUE");
      return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (isComment(it.key())) continue;
      std::string p = pointerChild(at, it.key());
      Expectation e;
      std::string why;
      if (!parseValuePath(it.key(), e.path, why)) {
        error(p, "bad path \"" + it.key() + "\": " + why, true);
        continue;
      }
      // Comments are dropped before the check, so "_why" next to "approx" is not taken for an
      // unknown key, and before storing, so it is not compared with the scene.
      const Json value = withoutComments(it.value());
      if (!expectedValue(value, p)) continue;
      e.value = value;
      step.expects.push_back(std::move(e));
    }
  }

  // An expected value: {"approx": V, "tol": T} may stand for a number or a
  // vector anywhere inside it, and "inf", "-inf", "nan" for floats. An object
  // with a near miss of those keys ("aprox", "tol" alone, "startWith") is a
  // typo, reported with the key meant, not a literal to compare with.
  bool expectedValue(const Json& value, const std::string& p) {
    // An object with "approx" is settled completely in this branch and is not searched further.
    // "tol" may be missing, but if present it must be a number of 0 or more.
    if (value.is_object() && value.contains("approx")) {
      for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "approx" && it.key() != "tol") {
          error(pointerChild(p, it.key()), "unknown key '" + it.key() + "' beside \"approx\": only \"tol\" may be there, as in {\"approx\": V, \"tol\": T}", true);
          return false;
        }
      if (value.contains("tol") && !(value["tol"].is_number() && value["tol"].get<double>() >= 0)) {
        error(pointerChild(p, "tol"), "expected the tolerance, a number 0 or more");
        return false;
      }
      const Json& a = value["approx"];
      auto number = [](const Json& x) {
        return x.is_number() || (x.is_string() && (x == "inf" || x == "-inf" || x == "nan"));
      };
      bool numbers = number(a);
      if (a.is_array()) {
        // An empty array would have nothing to compare, so it is refused. In a list such as [1,
        // "inf", 2.5] each element must pass, and one wrong text spoils the whole.
        numbers = !a.empty();
        for (const Json& x : a) numbers = numbers && number(x);
      }
      if (!numbers) {
        error(pointerChild(p, "approx"), "expected {\"approx\": V, \"tol\": T} with V a number or an array of numbers (or \"inf\", \"-inf\", \"nan\") and T a number, 0 or more");
        return false;
      }
      return true;
    }
    if (value.is_object()) {
      for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (key == "tol") {
          error(pointerChild(p, key), "\"tol\" without \"approx\": write {\"approx\": V, \"tol\": T}", true);
          return false;
        }
        // Looks for slips of either reserved word. Case is ignored first, then a small number of
        // edits is allowed, more for the longer word.
        for (const char* reserved : {"approx", "startsWith"}) {
          const std::string r = reserved;
          std::string lower = key, lowerR = r;
          for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          for (char& c : lowerR) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          // "approx" has 6 letters and allows 2 edits, "startsWith" has 10 and allows 3. "aprox"
          // is one edit away and is refused; "approach" is three away and stays an ordinary key.
          // An exact match of the word is left out by the first test.
          if (key != r && (lower == lowerR || editDistance(key, r) <= (r.size() > 6 ? 3u : 2u))) {
            error(pointerChild(p, key), "unknown key '" + key + "'; did you mean '" + r + "'? (an expected object with it would be compared as written)" +
                                            (r == "startsWith" ? "; {\"startsWith\": PREFIX} is for log lines" : ""), true);
            return false;
          }
        }
      }
    }
    bool ok = true;
    if (value.is_array())
      for (size_t i = 0; i < value.size(); ++i) ok = expectedValue(value[i], pointerChild(p, i)) && ok;
    if (value.is_object())
      for (auto it = value.begin(); it != value.end(); ++it) ok = expectedValue(it.value(), pointerChild(p, it.key())) && ok;
    return ok;
  }

  // A learning event's fields, as `--events` names them.
  void readEvent(const Json& v, const std::string& at, Step& step) {
    static const std::vector<std::string> fields = {"kind", "quiz", "question", "response", "correct", "attempt",
                                                    "latency", "raw", "max", "scaled", "view", "status", "time"};
    static const std::vector<std::string> kindNames = {"answered", "quizStarted", "quizCompleted", "viewEntered",
                                                       "lessonCompleted"};
    if (!v.is_object()) {
      error(at, "expected the event's fields, such as {\"kind\": \"answered\", \"question\": \"Nucleus\", \"correct\": true}");
      return;
    }
    // Stored without comments, so the loop below needs no test for them and the later comparison
    // does not see them.
    step.event = withoutComments(v);
    for (auto it = step.event.begin(); it != step.event.end(); ++it) {
      const std::string p = pointerChild(at, it.key());
      if (std::find(fields.begin(), fields.end(), it.key()) == fields.end())
        error(p, "unknown event field '" + it.key() + "'" + suggest(nearestName(it.key(), fields)), true);
      else if (it.key() == "kind" &&
               (!it.value().is_string() ||
                std::find(kindNames.begin(), kindNames.end(), it.value().get<std::string>()) == kindNames.end()))
        error(p, "unknown event kind" + (it.value().is_string() ? " '" + it.value().get<std::string>() + "'" +
                                                                     suggest(nearestName(it.value().get<std::string>(), kindNames))
                                                               : std::string()));
    }
  }

  void readSounds(const Json& v, const std::string& at, Step& step) {
    // The list keeps its order, as the message promises. An empty array passes, so a step can
    // expect that no clip was started.
    if (!v.is_array()) {
      error(at, "expected the clips started, in order: [\"yes\", {\"clip\": \"no\", \"volume\": 1}]");
      return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      const Json& s = v[i];
      std::string p = pointerChild(at, i);
      SoundExpectation e;
      if (s.is_string()) {
        // A bare name leaves volume and pitch unset, which differs from setting them to a number
        // such as 1.
        e.clip = s.get<std::string>();
      } else if (s.is_object() && s.contains("clip") && s["clip"].is_string()) {
        checkKeys(s, p, {"clip", "volume", "pitch"});
        e.clip = s["clip"].get<std::string>();
        // Shared by both values below. It is copied out only after number() has accepted the
        // value, so nothing left over from the volume can end up in the pitch.
        double x = 0;
        if (s.contains("volume") && number(s["volume"], pointerChild(p, "volume"), x, -1e9)) e.volume = static_cast<float>(x);
        if (s.contains("pitch") && number(s["pitch"], pointerChild(p, "pitch"), x, -1e9)) e.pitch = static_cast<float>(x);
      } else {
        error(p, "expected a clip name, or {\"clip\": NAME, \"volume\": V, \"pitch\": P}");
        continue;
      }
      step.sounds.push_back(std::move(e));
    }
  }

  // References to the caller's objects, so the reader must not outlive them; readScenario keeps it
  // as a local for that reason.
  Scenario& sc_;
  const JsonDocument& doc_;
  std::vector<LoadError>& errors_;
};

}  // namespace

// Judges by the errors added here, so a list that already held some does not make a good file
// fail. After a failure `out` may be partly filled and should not be run.
bool readScenario(const std::string& file, Scenario& out, std::vector<LoadError>& errors) {
  size_t before = errors.size();
  if (!loadJsonDocument(file, out.document, errors)) return false;
  ScenarioReader reader(out, errors);
  reader.read();
  return errors.size() == before;
}

}  // namespace exhibit

namespace exhibit {

std::vector<std::string> scenarioStepKinds() {
  std::vector<std::string> out;
  // The names come in the order of the table, which is the same list the reader accepts, so the
  // two cannot disagree.
  for (const KindInfo& k : kinds()) out.push_back(k.name);
  return out;
}

}  // namespace exhibit
