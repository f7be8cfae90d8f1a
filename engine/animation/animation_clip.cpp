/*
 * Turns one JSON entry into an AnimationClip. The loader fills the plain fields, then hands each
 * track to readTrack, which passes its keys one by one to readKey. Mistakes are reported to the
 * SceneLoadContext and reading goes on, so one load can report several. ctx.path is shared by
 * these functions and names the JSON spot an error refers to, so a helper that moves it puts it
 * back before returning. Track targets are left to a deferred callback, which finds its track
 * again by index.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_load_context.h"

namespace exhibit {

// "tracks" has a getter that gives just the number of tracks, so their content does not come in
// through this description; the loader reads it by hand.
void AnimationClip::describe(TypeBuilder<AnimationClip>& t) {
  t.name("engine.AnimationClip")
      .property("name", [](const AnimationClip& c) { return Json(c.name); })
          .about("the asset name")
      .field<&AnimationClip::length>("length")
          .about("the clip length").unit("seconds")
      .field<&AnimationClip::wrapMode>("wrapMode")
          .about("`\"Hold\"`, `\"Loop\"`, `\"None\"` (or 0, 1, 2)")
      .property("tracks", [](const AnimationClip& c) { return Json(c.tracks.size()); })
          .about("the animated values: each a path, a property and its keys");
}

namespace {

// One list serves both the unknown-key test and the spelling suggestion in readTrack. A new track
// key has to be added here or it is reported as unknown.
const std::vector<std::string>& trackKeys() {
  static const std::vector<std::string> keys = {"target", "property", "keys"};
  return keys;
}

// [t, value]: a vector for position, rotation and scale, a bool (or 0 / 1) for active.
bool readKey(const Json& in, TrackProperty property, AnimationKey& key, SceneLoadContext& ctx) {
  const bool active = property == TrackProperty::Active;
  const char* shape = active ? "[time, true or false]" : "[time, [x, y, z]]";
  if (!in.is_array() || in.size() != 2 || !in[0].is_number()) {
    ctx.error(std::string("expected a key ") + shape);
    return false;
  }
  // The time is narrowed to float, so the finite test comes after the conversion and covers the
  // value that is stored.
  key.time = in[0].get<float>();
  if (!std::isfinite(key.time)) {
    ctx.error("expected a finite key time");
    return false;
  }
  const std::string base = ctx.path;
  // Points errors at the value, element 1 of the pair, rather than at the whole key.
  ctx.path = pointerChild(base, 1);
  bool ok = true;
  if (active) {
    // Active is stored in x as 1 or 0. Numbers are compared as double before narrowing, so 0.5 is
    // refused rather than rounded.
    if (in[1].is_boolean()) key.value.x = in[1].get<bool>() ? 1.0f : 0.0f;
    else if (in[1].is_number() && (in[1].get<double>() == 0 || in[1].get<double>() == 1)) key.value.x = in[1].get<float>();
    else ok = (ctx.error("expected true or false (or 1 / 0) for an active key"), false);
  } else {
    ok = ValueTraits<glm::vec3>::type().write(&key.value, in[1], ctx);
  }
  ctx.path = base;
  return ok;
}

// Fills the slot clip.tracks[index], which must already exist. A faulty part is reported and
// leaves its default in place, while the other parts are still read.
void readTrack(AnimationClip& clip, size_t index, const Json& in, SceneLoadContext& ctx) {
  const std::string base = ctx.path;
  if (!in.is_object()) {
    ctx.error("expected a track {\"target\": \"#id\", \"property\": ..., \"keys\": [[t, value], ...]}");
    return;
  }
  for (auto it = in.begin(); it != in.end(); ++it) {
    // Keys that start with an underscore are skipped without a report, so a scene can carry notes
    // such as "_comment" in a track.
    if (!it.key().empty() && it.key()[0] == '_') continue;
    if (std::find(trackKeys().begin(), trackKeys().end(), it.key()) != trackKeys().end()) continue;
    std::string near = nearestName(it.key(), trackKeys());
    ctx.keyError(pointerChild(base, it.key()),
                 "unknown key '" + it.key() + "' of an animation track" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
  }
  AnimationTrack& track = clip.tracks[index];
  if (!in.contains("property")) {
    ctx.error("a track needs a \"property\": position, rotation, scale or active");
  } else {
    // The property has to be read before the keys, because readKey chooses between a vector and a
    // switch by it. When it is missing, the default Position applies and the keys are checked as
    // vectors.
    ctx.path = pointerChild(base, "property");
    ValueTraits<TrackProperty>::type().write(&track.property, in["property"], ctx);
  }
  ctx.path = pointerChild(base, "keys");
  if (!in.contains("keys")) {
    ctx.path = base;
    ctx.error("a track needs \"keys\": [[time, value], ...]");
  } else if (!in["keys"].is_array() || in["keys"].empty()) {
    ctx.error("expected an array of at least one key [time, value]");
  } else {
    const Json& keys = in["keys"];
    const std::string keysPath = ctx.path;
    for (size_t k = 0; k < keys.size(); ++k) {
      ctx.path = pointerChild(keysPath, k);
      AnimationKey key;
      if (!readKey(keys[k], track.property, key, ctx)) continue;
      // Equal times pass, which allows a jump at one instant. A key that goes back is dropped and
      // the comparison stays with the last accepted one: times 0, 2, 1, 3 keep 0, 2, 3 and report
      // 1. This keeps the track sorted by time.
      if (!track.keys.empty() && key.time < track.keys.back().time) {
        ctx.error("keys must be in time order: " + Json(key.time).dump() + " comes after " +
                  Json(track.keys.back().time).dump());
        continue;
      }
      track.keys.push_back(key);
    }
  }
  ctx.path = base;
  if (!in.contains("target") || in["target"].is_null()) {
    track.targetsOwner = true;
  } else {
    ctx.path = pointerChild(base, "target");
    if (!in["target"].is_string()) {
      ctx.error("expected \"#id\" of the object the track moves (or no target: the Animation's own object)");
    } else {
      std::string ref = in["target"].get<std::string>();
      // The callback runs after this function's locals are gone, so it copies the clip pointer,
      // the index and the reference text. The clip must stay alive at the same address, and its
      // tracks must keep their order, until then.
      AnimationClip* owner = &clip;
      ctx.afterObjects([owner, index, ref](SceneLoadContext& c) {
        if (GameObject* o = c.resolveObject(ref)) owner->tracks[index].target = Ref<GameObject>(o);
      });
    }
  }
  ctx.path = base;
}

}  // namespace

// Gives back a clip even when errors were reported; a value that is not an object yields one with
// just its name and defaults.
std::unique_ptr<Asset> loadAnimationClipAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  auto clip = std::make_unique<AnimationClip>();
  clip->name = name;
  // "tracks" is named here because it is handled separately below.
  ctx.fill(*clip, *TypeOf<AnimationClip>::info, value, {"tracks"});
  if (!value.is_object()) return clip;
  const std::string base = ctx.path;
  if (value.contains("tracks")) {
    ctx.path = pointerChild(base, "tracks");
    const Json& tracks = value["tracks"];
    if (!tracks.is_array()) {
      ctx.error("expected an array of tracks");
    } else {
      // Sized once up front so that a track's index equals its place in the JSON array. A track
      // that fails to read keeps its empty slot, and later indexes do not shift.
      clip->tracks.resize(tracks.size());
      const std::string tracksPath = ctx.path;
      for (size_t i = 0; i < tracks.size(); ++i) {
        ctx.path = pointerChild(tracksPath, i);
        readTrack(*clip, i, tracks[i], ctx);
      }
    }
  }
  ctx.path = base;
  // Keys are sorted by now, so the last one of each track is its latest: tracks ending at 1.5 and
  // 2 seconds give a length of 2. The maximum starts from the default 0, so a clip without keys,
  // or with negative times alone, has length 0.
  if (!value.contains("length")) {
    // Without a length the clip lasts until its last key.
    for (const AnimationTrack& t : clip->tracks)
      if (!t.keys.empty()) clip->length = std::max(clip->length, t.keys.back().time);
  } else if (!std::isfinite(clip->length) || clip->length < 0) {
    ctx.path = pointerChild(base, "length");
    ctx.error("expected a length of 0 seconds or more");
    ctx.path = base;
  }
  return clip;
}

}  // namespace exhibit
