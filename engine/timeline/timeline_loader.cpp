/*
 * Turns the JSON of one timeline into a TimelineAsset, going down from timeline to track to clip
 * to clip asset. Each level gets a JSON pointer to its own place and, where it can, goes on after
 * a problem, so one load can report several. Below the top, failure travels up as false or null: a
 * bad clip fails its track, and loadTimelineAsset leaves that track out. Calls that take no
 * pointer rely on ctx.path, which the loaders move as they go and the top level puts back.
 */
#include "engine/timeline/timeline_loader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_load_context.h"
#include "engine/timeline/timeline_asset.h"

namespace exhibit {

namespace {

// Gives the tail of an error message: for easeIn it is "; did you mean 'easeIn'?", and for an
// empty name it is nothing.
std::string suggest(const std::string& near) { return near.empty() ? "" : "; did you mean '" + near + "'?"; }

bool isComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

// Unknown keys of a structural object (timeline, clip) are errors.
bool checkKeys(const Json& json, const std::string& pointer, const std::vector<std::string>& known, const char* what,
               SceneLoadContext& ctx) {
  // Goes through all keys instead of stopping at the first bad one, so each unknown key gets its
  // own error.
  bool ok = true;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (isComment(it.key()) || std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
    ctx.keyError(pointerChild(pointer, it.key()),
                 "unknown key '" + it.key() + "' of " + what + suggest(nearestName(it.key(), known)));
    ok = false;
  }
  return ok;
}

// A number of seconds at `key`; `required` makes its absence an error.
bool readSeconds(const Json& json, const std::string& pointer, const char* key, const char* what, bool required,
                 double& out, SceneLoadContext& ctx) {
  if (!json.contains(key)) {
    if (required) ctx.errorAt(pointer, std::string(what) + " needs \"" + key + "\" (seconds)");
    // An absent optional key is a success that leaves out as it was, so the caller's default
    // stands.
    return !required;
  }
  const Json& v = json[key];
  const std::string at = pointerChild(pointer, key);
  if (!v.is_number()) {
    ctx.errorAt(at, std::string("expected \"") + key + "\" as a number of seconds");
    return false;
  }
  out = v.get<double>();
  // out already holds the rejected value here, so callers must go by the result.
  if (!std::isfinite(out) || out < 0.0) {
    ctx.errorAt(at, std::string("\"") + key + "\" may not be negative");
    return false;
  }
  return true;
}

bool loadClipAsset(TimelineClip& clip, const TrackAsset& track, const Json& json, const std::string& pointer,
                   SceneLoadContext& ctx) {
  if (!json.is_object()) {
    ctx.errorAt(pointer, "expected a clip asset {\"type\": T, FIELD: VALUE, ...}");
    return false;
  }
  if (!json.contains("type") || !json["type"].is_string()) {
    ctx.errorAt(json.contains("type") ? pointerChild(pointer, "type") : pointer,
                "a clip asset needs a \"type\" naming a registered clip asset class");
    return false;
  }
  const std::string typeName = json["type"].get<std::string>();
  // typeByName and error are given no pointer, so ctx.path is set to the place they concern.
  ctx.path = pointerChild(pointer, "type");
  const TypeInfo* type = ctx.typeByName(typeName, kClipAssetCategory);
  if (!type) return false;
  if (const TypeInfo* wanted = track.clipType(); wanted && !type->isA(wanted)) {
    ctx.error("a track of type '" + track.type()->name + "' holds clips of type '" + wanted->name + "', not '" +
              typeName + "'");
    return false;
  }
  std::unique_ptr<Reflected> asset = type->create();
  asset->setType(type);
  ctx.path = pointer;
  // The result is held back until setAsset has run, so bad fields and an asset that cannot create
  // playables are both reported. "type" is passed along because it is handled here and is no field
  // to fill.
  const bool filled = ctx.fill(*asset, *type, json, {"type"});
  if (!clip.setAsset(std::move(asset))) {
    ctx.errorAt(pointerChild(pointer, "type"), "'" + typeName + "' is registered as a clip asset but cannot create playables");
    return false;
  }
  return filled;
}

bool loadClip(TimelineClip& clip, const TrackAsset& track, const Json& json, const std::string& pointer,
              SceneLoadContext& ctx) {
  static const std::vector<std::string> keys = {"start", "duration", "easeIn", "easeOut", "asset"};
  if (!json.is_object()) {
    ctx.errorAt(pointer, "expected a clip {\"start\": S, \"duration\": D, \"asset\": {...}}");
    return false;
  }
  bool ok = checkKeys(json, pointer, keys, "a clip", ctx);
  // The call stands left of "&& ok" so that it runs even after an earlier failure; the other way
  // round, the first problem would hide the later ones.
  ok = readSeconds(json, pointer, "start", "a clip", true, clip.start, ctx) && ok;
  // timing covers the three lengths alone, so their sum is still checked when only the start or an
  // unknown key was wrong.
  bool timing = readSeconds(json, pointer, "duration", "a clip", true, clip.duration, ctx);
  timing = readSeconds(json, pointer, "easeIn", "a clip", false, clip.easeIn, ctx) && timing;
  timing = readSeconds(json, pointer, "easeOut", "a clip", false, clip.easeOut, ctx) && timing;
  // The 1e-9 absorbs rounding: 0.1 and 0.2 add up to slightly more than 0.3 in doubles, yet they
  // fit a clip of 0.3 s.
  if (timing && clip.easeIn + clip.easeOut > clip.duration + 1e-9) {
    ctx.errorAt(pointer, "easeIn and easeOut together (" + Json(clip.easeIn + clip.easeOut).dump() +
                             " s) exceed the clip's duration (" + Json(clip.duration).dump() + " s)");
    timing = false;
  }
  ok = timing && ok;
  if (!json.contains("asset")) {
    ctx.errorAt(pointer, "a clip needs an \"asset\" {\"type\": T, ...}");
    return false;
  }
  return loadClipAsset(clip, track, json["asset"], pointerChild(pointer, "asset"), ctx) && ok;
}

std::unique_ptr<TrackAsset> loadTrack(const Json& json, const std::string& pointer, SceneLoadContext& ctx) {
  if (!json.is_object()) {
    ctx.errorAt(pointer, "expected a track {\"type\": T, \"name\": N, \"clips\": [...]}");
    return nullptr;
  }
  if (!json.contains("type") || !json["type"].is_string()) {
    ctx.errorAt(json.contains("type") ? pointerChild(pointer, "type") : pointer,
                "a track needs a \"type\" naming its class, such as \"engine.PlayableTrack\"");
    return nullptr;
  }
  ctx.path = pointerChild(pointer, "type");
  const TypeInfo* type = ctx.typeByName(json["type"].get<std::string>(), kTrackCategory);
  if (!type) return nullptr;
  std::unique_ptr<Reflected> created = type->create();
  auto* track = dynamic_cast<TrackAsset*>(created.get());
  if (!track) {
    ctx.errorAt(pointerChild(pointer, "type"), "'" + type->name + "' is registered as a track but is not one");
    return nullptr;
  }
  // Ownership is handed over only once the cast has succeeded; until then created still frees the
  // object on the early return.
  created.release();
  std::unique_ptr<TrackAsset> owned(track);
  owned->setType(type);
  bool ok = true;
  if (json.contains("name")) {
    if (!json["name"].is_string()) {
      ctx.errorAt(pointerChild(pointer, "name"), "expected the track's name as text");
      ok = false;
    } else {
      owned->name = json["name"].get<std::string>();
    }
  }
  ctx.path = pointer;
  ok = ctx.fill(*owned, *type, json, {"type", "name", "clips"}) && ok;
  if (json.contains("clips")) {
    const Json& clips = json["clips"];
    const std::string at = pointerChild(pointer, "clips");
    if (!clips.is_array()) {
      ctx.errorAt(at, "expected \"clips\" as an array of clips");
      ok = false;
    } else {
      // Sized once up front, so loadClip fills each clip in place and the order in the JSON
      // becomes the order of the mixer's inputs.
      owned->clips.resize(clips.size());
      for (size_t i = 0; i < clips.size(); ++i) ok = loadClip(owned->clips[i], *owned, clips[i], pointerChild(at, i), ctx) && ok;
    }
  }
  // One bad clip or field drops the whole track, but only after all of its clips have been looked
  // at.
  return ok ? std::move(owned) : nullptr;
}

}  // namespace

std::unique_ptr<Asset> loadTimelineAsset(const std::string&, const Json& value, SceneLoadContext& ctx) {
  static const std::vector<std::string> keys = {"duration", "tracks"};
  // Copied because the track and clip loaders change ctx.path; it is put back after the tracks are
  // read.
  const std::string pointer = ctx.path;
  if (!value.is_object()) {
    ctx.errorAt(pointer, "expected a timeline {\"duration\": seconds, \"tracks\": [...]}");
    return nullptr;
  }
  auto timeline = std::make_unique<TimelineAsset>();
  timeline->setType(TypeOf<TimelineAsset>::info);
  checkKeys(value, pointer, keys, "a timeline", ctx);
  readSeconds(value, pointer, "duration", "a timeline", false, timeline->duration, ctx);
  if (value.contains("tracks")) {
    const Json& tracks = value["tracks"];
    const std::string at = pointerChild(pointer, "tracks");
    if (!tracks.is_array()) {
      ctx.errorAt(at, "expected \"tracks\" as an array of tracks");
    } else {
      for (size_t i = 0; i < tracks.size(); ++i)
        if (auto track = loadTrack(tracks[i], pointerChild(at, i), ctx)) timeline->tracks.push_back(std::move(track));
    }
  }
  ctx.path = pointer;
  // Without an authored duration the timeline lasts until its last clip ends.
  if (!value.contains("duration")) timeline->duration = timeline->clipsEnd();
  // A timeline with errors is still listed (the scene does not load anyway),
  // so that directors naming it add no errors of their own.
  return timeline;
}

}  // namespace exhibit
