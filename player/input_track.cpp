/*
 * Reads a recorded track from JSON and replays it on a host's scene, comparing the scene's state
 * hash with the recorded ones along the way. readTrack gathers problems, each with its place in
 * the file, and keeps reading after a bad entry, so one pass can report several. playTrack takes
 * each track frame in a fixed order: its actions, its input changes, its engine frames, then its
 * check. Recorded checks list only the fields that changed, so the full expected state is built up
 * from check to check. After the first difference the replay plays on but reports nothing further.
 */
#include "player/input_track.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "player/web/view_state.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "player/tools/scene_state.h"
#include "player/tools/state_fields.h"
#include "player/scenario.h"
#include "player/value_match.h"

namespace exhibit {

namespace {

using Problems = std::vector<std::pair<std::string, std::string>>;

// Extends a JSON-pointer-like path: "/frames" and 2 give "/frames/2".
std::string child(const std::string& at, size_t i) { return at + "/" + std::to_string(i); }

// The bound lies just under the largest float, so later casts to float stay in range: 1e39 is a
// finite double but is refused.
bool finite(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) < 3.4e38; }

// Wants exactly `count` finite numbers and reports one problem for the whole array, not one for
// each element. Callers may index `v` only after it returned true.
bool numbers(const Json& v, size_t count, const std::string& at, Problems& problems, const char* what) {
  bool ok = v.is_array() && v.size() == count;
  for (size_t i = 0; ok && i < count; ++i) ok = finite(v[i]);
  if (!ok) problems.push_back({at, std::string("expected ") + what});
  return ok;
}

bool randomState(const Json& v, const std::string& at, std::array<uint32_t, 4>& out, Problems& problems) {
  bool ok = v.is_array() && v.size() == 4;
  // Compared as 64 bits before the narrowing below, where 4294967296 would become 0. Negative
  // numbers and fractions fail the unsigned test.
  for (size_t i = 0; ok && i < 4; ++i) ok = v[i].is_number_unsigned() && v[i].get<uint64_t>() <= 0xffffffffull;
  if (!ok) {
    problems.push_back({at, "expected the random generator's state, four whole numbers 0..4294967295"});
    return false;
  }
  for (size_t i = 0; i < 4; ++i) out[i] = static_cast<uint32_t>(v[i].get<uint64_t>());
  return true;
}

// Keeps the text as written. playTrack compares hashes as text, so the case of the digits counts.
bool hashText(const Json& v, const std::string& at, std::string& out, Problems& problems) {
  bool ok = v.is_string() && v.get<std::string>().size() == 16;
  // Loops over an empty string when the first test failed, since get<std::string> throws on
  // another type. isxdigit needs the cast because it is undefined for negative char values.
  for (char c : ok ? v.get<std::string>() : std::string()) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
  if (!ok) {
    problems.push_back({at, "expected a state hash, 16 hexadecimal digits"});
    return false;
  }
  out = v.get<std::string>();
  return true;
}

// A malformed action is reported and left out, and the rest of the list is still read.
void readActions(const Json& list, const std::string& at, TrackFrame& f, Problems& problems) {
  if (!list.is_array()) {
    problems.push_back({at, "expected a list of actions, such as [[\"activate\", \"#next\"]]"});
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& a = list[i];
    const std::string here = child(at, i);
    TrackAction action;
    // Kept so that playTrack can name the action's place in the file when its object cannot be
    // used.
    action.pointer = here;
    // Anything that is not an array starting with a string gets the empty kind and so ends in the
    // error branch. The test for an empty array has to come before a[0].
    const std::string kind = a.is_array() && !a.empty() && a[0].is_string() ? a[0].get<std::string>() : "";
    if (kind == "activate" && a.size() == 2 && a[1].is_string()) {
      action.object = a[1].get<std::string>();
    } else if (kind == "slide" && a.size() == 3 && a[1].is_string() && finite(a[2])) {
      action.kind = TrackAction::Kind::Slide;
      action.object = a[1].get<std::string>();
      action.value = static_cast<float>(a[2].get<double>());
    } else if (kind == "screen" && a.size() == 3 && finite(a[1]) && finite(a[2]) && a[1].get<double>() >= 1 &&
               a[2].get<double>() >= 1 && a[1].get<double>() <= 16384 && a[2].get<double>() <= 16384) {
      action.kind = TrackAction::Kind::Screen;
      // Sizes may be fractions and are rounded, so 1279.6 becomes 1280.
      action.screen = {static_cast<int>(std::lround(a[1].get<double>())), static_cast<int>(std::lround(a[2].get<double>()))};
    } else if (kind == "resetView" && a.size() == 1) {
      action.kind = TrackAction::Kind::ResetView;
    } else if (kind == "reload" && a.size() == 2) {
      action.kind = TrackAction::Kind::Reload;
      // randomState has already added the problem, so the action is dropped without a second
      // message.
      if (!randomState(a[1], child(here, size_t{1}), action.random, problems)) continue;
    } else {
      problems.push_back({here, "expected [\"activate\", OBJECT], [\"slide\", OBJECT, VALUE], [\"screen\", WIDTH, HEIGHT], [\"resetView\"] or [\"reload\", RANDOM]"});
      continue;
    }
    f.actions.push_back(std::move(action));
  }
}

// Reads one of three forms: [0.02] is a single frame, [0.02, 30] is thirty frames without changes,
// and [0.02, {...}] is a frame with changes. When the outer shape is wrong, `f` is left as it
// came.
void readFrame(const Json& v, const std::string& at, TrackFrame& f, Problems& problems) {
  if (!v.is_array() || v.empty() || v.size() > 2 || !finite(v[0]) || v[0].get<double>() < 0 ||
      (v.size() == 2 && !v[1].is_object() && !v[1].is_number())) {
    problems.push_back({at, "expected a frame, [DT], [DT, COUNT] or [DT, {CHANGES}] with DT in seconds"});
    return;
  }
  f.dt = static_cast<float>(v[0].get<double>());
  if (v.size() == 1) return;
  if (v[1].is_number()) {
    // The count must be written as a whole number, so 30.0 is refused. The upper limit also bounds
    // the loop in playTrack that this number drives.
    if (!v[1].is_number_unsigned() || v[1].get<uint64_t>() < 1 || v[1].get<uint64_t>() > kMaxScenarioFrames)
      problems.push_back({child(at, size_t{1}), "expected how many still frames of DT, a whole number 1.." +
                                                    std::to_string(kMaxScenarioFrames)});
    else f.count = static_cast<long>(v[1].get<uint64_t>());
    return;
  }
  const std::string base = child(at, size_t{1});
  for (auto it = v[1].begin(); it != v[1].end(); ++it) {
    const std::string& key = it.key();
    const Json& x = it.value();
    const std::string here = base + "/" + key;
    if (key == "t") {
      if (!x.is_array()) problems.push_back({here, "expected the frame's touches, [[ID, PHASE, X, Y], ...]"});
      for (size_t i = 0; x.is_array() && i < x.size(); ++i) {
        const Json& t = x[i];
        if (!numbers(t, 4, child(here, i), problems, "a touch, [ID, PHASE 0..4, X, Y]")) continue;
        const double phase = t[1].get<double>();
        // Phase has to be whole and within 0..4 because it indexes the table below.
        if (phase != std::floor(phase) || phase < 0 || phase > 4 || t[0].get<double>() != std::floor(t[0].get<double>())) {
          problems.push_back({child(here, i), "expected a touch, [ID, PHASE 0..4, X, Y] with a whole ID and PHASE"});
          continue;
        }
        Touch touch;
        touch.fingerId = static_cast<int>(t[0].get<double>());
        // The order of this table defines the phase numbers in the file, independent of the values
        // of the enum: 0 is Began and 3 is Ended.
        constexpr TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                                         TouchPhase::Canceled};
        touch.phase = phases[static_cast<int>(phase)];
        touch.position = {static_cast<float>(t[2].get<double>()), static_cast<float>(t[3].get<double>())};
        f.touches.push_back(touch);
      }
    } else if (key == "p") {
      if (!numbers(x, 5, here, problems, "the pointer, [X, Y, BUTTONS, GIVEN, PLACED]")) continue;
      f.pointerChanged = true;
      f.pointer = {static_cast<float>(x[0].get<double>()), static_cast<float>(x[1].get<double>())};
      // A bit mask that playTrack splits into three buttons with 1, 2 and 4, so 5 holds the first
      // and the third.
      f.buttons = static_cast<int>(x[2].get<double>());
      f.given = x[3].get<double>() != 0;
      f.placed = x[4].get<double>() != 0;
    } else if (key == "a") {
      if (!numbers(x, 4, here, problems, "the axes, [HORIZONTAL, VERTICAL, WHEEL, FIRE1]")) continue;
      f.axesChanged = true;
      f.horizontal = static_cast<float>(x[0].get<double>());
      f.vertical = static_cast<float>(x[1].get<double>());
      f.wheel = static_cast<float>(x[2].get<double>());
      f.fire1 = x[3].get<double>() != 0;
    } else if (key == "do") {
      // playTrack runs these before it feeds the frame's input, wherever the key stands in the
      // object.
      readActions(x, here, f, problems);
    } else if (key == "check") {
      if (!x.is_array() || x.empty() || x.size() > 2 || (x.size() == 2 && !x[1].is_object())) {
        problems.push_back({here, "expected a check, [HASH, {PATH: VALUE, ...}] or [HASH]"});
        continue;
      }
      if (!hashText(x[0], child(here, size_t{0}), f.hash, problems)) continue;
      // Set only once the hash was readable, so a frame with a bad hash is not compared.
      f.checked = true;
      // [HASH] and [HASH, {}] differ: the empty object says that no field changed since the check
      // before, while a hash alone says nothing about the fields.
      f.hashOnly = x.size() == 1;
      if (!f.hashOnly) f.changes = x[1];
    } else if (key.empty() || key[0] != '_') {
      // Keys that start with an underscore are passed over without a problem; an empty key is
      // reported.
      problems.push_back({here, "unknown key '" + key + "' in a track frame (t, p, a, do, check)"});
    }
  }
}

// Replaces the whole list, so a frame without touches clears it. Touches do not carry over from
// one track frame to the next, unlike the pointer and the axes.
void feedTouches(InputFeed& feed, const TrackFrame& f) {
  feed.touches.clear();
  feed.touches.insert(feed.touches.end(), f.touches.begin(), f.touches.end());
}

}  // namespace

// The scene's hash takes this form before each comparison with a recorded one, so changing the
// form would stop existing recordings from matching.
std::string stateHashText(uint64_t hash) { return hexText(hash, true); }

// Returns whether this call added no problems; `problems` may already hold entries from elsewhere.
// On false, `out` can be partly filled.
bool readTrack(const Json& value, const std::string& at, Track& out, Problems& problems) {
  const size_t before = problems.size();
  if (!value.is_object()) {
    problems.push_back({at, "expected a track, {\"frames\": [...]} (as the web player's recording writes it)"});
    return false;
  }
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    const std::string here = at + "/" + key;
    if (key == "random") {
      std::array<uint32_t, 4> r{};
      // Read into a local first, so `random` stays unset when the value is bad or absent;
      // playTrack then leaves the scene's generator alone.
      if (randomState(it.value(), here, r, problems)) out.random = r;
    } else if (key == "start") {
      // Without a usable "start" the hash stays empty, and playTrack skips the comparison before
      // the first frame.
      hashText(it.value(), here, out.startHash, problems);
    } else if (key == "frames") {
      const Json& frames = it.value();
      if (!frames.is_array()) {
        problems.push_back({here, "expected the frames, an array"});
        continue;
      }
      // Sized up front so that a bad frame keeps its slot and the indexes still match those of the
      // file.
      out.frames.resize(frames.size());
      out.totalFrames = 0;
      for (size_t i = 0; i < frames.size(); ++i) {
        readFrame(frames[i], child(here, i), out.frames[i], problems);
        // Counts engine frames, not entries: [[0.02, 30], [0.02, 12]] adds up to 42.
        out.totalFrames += out.frames[i].count;
      }
    } else if (key.empty() || key[0] != '_') {
      problems.push_back({here, "unknown key '" + key + "' in a track (random, start, frames)"});
    }
  }
  // The key is required, but an empty array of frames is accepted.
  if (!value.contains("frames")) problems.push_back({at, "a track needs \"frames\""});
  return problems.size() == before;
}

// Does what a press on the object would do. An enabled UiButton is clicked directly; otherwise the
// object gets press, release and click messages in that order. True means the object was active
// and this was done, not that a component reacted.
bool activateObject(GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  if (auto* button = object.getComponent<UiButton>(); button && button->isActiveAndEnabled()) {
    button->click();
    return true;
  }
  Scene& scene = object.scene();
  scene.sendMessage(object, "OnPress", true);
  scene.sendMessage(object, "OnPress", false);
  scene.sendMessage(object, "OnClick");
  return true;
}

// Returns false for an object without a slider that is active and enabled; playTrack reports that
// as a control that is not there to use.
bool slideObject(GameObject& object, float value) {
  auto* slider = object.getComponent<UiSlider>();
  if (!slider || !slider->isActiveAndEnabled()) return false;
  slider->setValue(value);
  return true;
}

// Expects a track that readTrack accepted. The scene is asked from the host at each use instead of
// being held in a reference, because a reload may replace it.
void playTrack(TrackHost& host, const Track& track) {
  if (track.random) host.scene().random().setState(*track.random);
  // Once true, frames and actions still run, but checks and missing controls are no longer
  // reported, as they could merely follow from the first difference.
  bool diverged = false;
  if (!track.startHash.empty()) {
    const std::string now = stateHashText(sceneStateHash(host.scene()));
    if (now != track.startHash) {
      host.fail("track: before its first frame the scene's state is not the recorded one (state hash " + now +
                ", recorded " + track.startHash +
                "): the recording was made with another module, or another version of this one");
      diverged = true;
    }
  }
  // The recorded state as far as it is known, one entry for each field. It starts from the scene
  // itself, and each check with values writes its changes over it: {a: 1, b: 2} with the change
  // {b: 3} becomes {a: 1, b: 3}.
  Json expected = readableState(host.scene());
  // The main camera's pose at load, which the player's view reset goes back to.
  Ref<Transform> camera;
  glm::vec3 cameraPosition{0.0f};
  glm::quat cameraRotation{1, 0, 0, 0};
  // Run again after a reload, since the pose to go back to is then that of the newly loaded scene.
  // Without a main camera the reference stays null, and a view reset leaves the pose alone.
  auto keepCamera = [&] {
    camera = nullptr;
    if (Camera* c = Camera::main(host.scene())) {
      camera = Ref<Transform>(&c->transform());
      cameraPosition = c->transform().localPosition;
      cameraRotation = c->transform().localRotation;
    }
  };
  keepCamera();
  Json replayed;
  long agreedFrame = host.scene().time().frameCount;  // where the state last agreed with the recording
  TrackFrame last;  // the pointer and axes as last written
  for (size_t k = 0; k < track.frames.size(); ++k) {
    const TrackFrame& f = track.frames[k];
    for (const TrackAction& a : f.actions) {
      if (a.kind == TrackAction::Kind::Reload) {
        // A failed reload ends the replay at once, including the frames still to come.
        if (!host.reload()) return;
        host.scene().random().setState(a.random);
        keepCamera();
        continue;
      }
      if (a.kind == TrackAction::Kind::Screen) {
        host.resize(a.screen);
        continue;
      }
      if (a.kind == TrackAction::Kind::ResetView) {
        if (Transform* t = camera.get()) {
          t->localPosition = cameraPosition;
          t->localRotation = cameraRotation;
        }
        web::resetViewControllers(host.scene());
        continue;
      }
      GameObject* o = findObjectReference(host.scene(), a.object);
      // Only Activate and Slide get this far, as the other kinds have continued above.
      const bool reached = o && (a.kind == TrackAction::Kind::Activate ? activateObject(*o) : slideObject(*o, a.value));
      if (!reached && !diverged) {
        // Actions run before their frame, so the message names the coming one: with frameCount at
        // 41 it says frame 42.
        host.fail("track frame " + std::to_string(k) + " (frame " + std::to_string(host.scene().time().frameCount + 1) +
                  "): " + (a.kind == TrackAction::Kind::Activate ? "the control " : "the slider ") + a.object +
                  (o ? " is not there to use" : " is not in the scene") + " (at " + a.pointer + ")");
        diverged = true;
      }
    }
    // The page calls both every frame; unchanged arguments are not written.
    if (f.pointerChanged) last.pointer = f.pointer, last.buttons = f.buttons, last.given = f.given, last.placed = f.placed;
    if (f.axesChanged) last.horizontal = f.horizontal, last.vertical = f.vertical, last.wheel = f.wheel, last.fire1 = f.fire1;
    for (long n = 0; n < f.count; ++n) {
      // Written each frame of a run too: the engine uses up the wheel.
      if (Input* in = host.scene().service<Input>()) {
        InputFeed& feed = in->feed();
        feedTouches(feed, f);
        feed.buttons = {(last.buttons & 1) != 0, (last.buttons & 2) != 0, (last.buttons & 4) != 0};
        feed.pointerGiven = last.given;
        feed.pointerPlaced = last.placed;
        // Without a given pointer, the feed keeps the position it had.
        if (last.given) feed.pointer = last.pointer;
        feed.horizontal = last.horizontal;
        feed.vertical = last.vertical;
        feed.wheel = last.wheel;
        feed.fire1 = last.fire1;
      }
      host.scene().frame(f.dt);
      // Leaves the whole replay, not just this run of frames, so the check of this track frame is
      // not made either.
      if (host.stop()) return;
    }
    if (!f.checked || diverged) continue;
    // Applied before the comparison, so that on a mismatch `expected` holds the recorded values of
    // this very frame. A hash alone brings no changes.
    for (auto it = f.changes.begin(); it != f.changes.end(); ++it) expected[it.key()] = it.value();
    const std::string now = stateHashText(sceneStateHash(host.scene()));
    if (now == f.hash) {
      // The same hash, the same state: what the recording had here, for a
      // later check of the hash alone to compare with.
      if (f.hashOnly) {
        expected = readableState(host.scene());
        agreedFrame = host.scene().time().frameCount;
      }
      continue;
    }
    diverged = true;
    replayed = readableState(host.scene());
    if (f.hashOnly) {
      // No recorded values to show: the fields that changed in the replay
      // since the state last agreed, somewhere among which it went another way.
      std::string fields;
      size_t count = 0;
      // Here `expected` is the state at the last agreement, not the recorded one, so the list
      // shows what the replay itself changed since then.
      for (auto it = replayed.begin(); it != replayed.end(); ++it) {
        auto then = expected.find(it.key());
        if (then != expected.end() && *then == it.value()) continue;
        // Counts every changed field but writes out only the first eight.
        if (++count <= 8)
          fields += (count > 1 ? "; " : " ") + it.key() + ": " +
                    (then == expected.end() ? std::string("nothing") : displayJson(*then)) + " -> " + displayJson(it.value());
      }
      std::string text = "track frame " + std::to_string(k) + " (frame " + std::to_string(host.scene().time().frameCount) +
                         "): the replay went another way than the recording (state hash " + now + ", recorded " + f.hash +
                         ") after frame " + std::to_string(agreedFrame) + ", where the state last agreed";
      if (count == 0) text += "; no field a scenario reads changed since then, so an object without an id differs";
      else text += "; " + std::to_string(count) + (count == 1 ? " field changed" : " fields changed") + " in the replay since then:" + fields;
      if (count > 8) text += "; and " + std::to_string(count - 8) + " more";
      host.fail(text);
      continue;
    }
    std::string fields;
    size_t count = 0;
    // First the recorded fields that the replay lacks or has with another value; the loop after it
    // adds those that only the replay has. Both share one count and one limit of eight.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      auto got = replayed.find(it.key());
      if (got != replayed.end() && *got == it.value()) continue;
      if (++count <= 8)
        fields += (count > 1 ? "; " : " ") + it.key() + ": recorded " + displayJson(it.value()) + ", replayed " +
                  (got == replayed.end() ? std::string("nothing") : displayJson(*got));
    }
    for (auto it = replayed.begin(); it != replayed.end(); ++it)
      if (!expected.contains(it.key()) && ++count <= 8) fields += (count > 1 ? "; " : " ") + it.key() + ": not recorded, replayed " + displayJson(it.value());
    std::string text = "track frame " + std::to_string(k) + " (frame " + std::to_string(host.scene().time().frameCount) +
                       "): the replay went another way than the recording (state hash " + now + ", recorded " + f.hash + ")";
    if (count == 0) text += "; every field a scenario reads agrees, so an object without an id differs: `exhibit test --until " +
                            std::to_string(host.scene().time().frameCount) + "` prints the whole state there";
    else text += "; " + std::to_string(count) + (count == 1 ? " field differs:" : " fields differ:") + fields;
    // With 11 differing fields, eight are listed and this adds "and 3 more".
    if (count > 8) text += "; and " + std::to_string(count - 8) + " more";
    host.fail(text);
  }
}

}  // namespace exhibit
