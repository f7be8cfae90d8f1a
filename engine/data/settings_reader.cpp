/*
 * Reads a JSON object of settings over values that already exist, checking each key's type and
 * range before storing it. Every key is handled independently: a bad value is reported through the
 * load context and leaves its own field as it was, while the rest are still read. The context's
 * path is moved to the key being read, so that an error names the right place, and is put back
 * before returning. Keys that begin with an underscore are skipped, and unknown ones are reported
 * with the nearest known name when there is one.
 */
#include "engine/data/settings_reader.h"

#include <cfloat>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/data/scene_load_context.h"

namespace exhibit {

namespace {

// Serves only the spelling suggestion for unknown keys; the if chain in readSettings decides what
// is accepted, so a new setting belongs in both.
const std::vector<std::string>& settingKeys() {
  static const std::vector<std::string> keys = {"screen",     "platform",         "seed",        "fixedTimeStep",
                                                "axisSensitivity", "wheelScale", "pointerFromTouch", "soundVolume",
                                                "playMode",   "sessionSeed", "learning"};
  return keys;
}

// Feeds the suggestion and the list in the error text, while platformFromName decides which names
// are valid.
const std::vector<std::string>& platformNames() {
  static const std::vector<std::string> names = {"Android",       "IPhonePlayer", "WebGLPlayer", "WindowsPlayer",
                                                 "WindowsEditor", "OSXEditor",    "LinuxPlayer"};
  return names;
}

// A whole number (1280 or 1280.0) from `low` to `high`.
bool whole(const Json& v, double low, double high) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && std::floor(d) == d && d >= low && d <= high;
}

// A finite number that a 32-bit float holds (a larger one would become
// infinite; a positive one too small would become 0).
bool readNumber(const Json& v, SceneLoadContext& ctx, float& out, bool positive) {
  if (!v.is_number() || !std::isfinite(v.get<double>())) {
    ctx.error("expected a number");
    return false;
  }
  const double d = v.get<double>();
  // Tested before the cast, since 1e39 is a finite double but does not fit a float.
  if (std::fabs(d) > FLT_MAX) {
    ctx.error("number out of the range of a float (about 3.4e38)");
    return false;
  }
  // The test is on the converted value: 1e-60 is positive as a double but becomes 0 as a float, so
  // it is refused here.
  if (positive && !(static_cast<float>(d) > 0.0f)) {
    ctx.error("expected a number greater than 0");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

void readLearning(const Json& v, LearningSettings& out, SceneLoadContext& ctx) {
  if (!v.is_object()) {
    ctx.error("expected an object: {\"quizzes\": [...], \"masteryScore\": 0.8, \"title\": \"...\"}");
    return;
  }
  const std::string base = ctx.path;
  static const std::vector<std::string> keys = {"quizzes", "masteryScore", "title"};
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    if (!key.empty() && key[0] == '_') continue;
    ctx.path = pointerChild(base, key);
    if (key == "quizzes") {
      bool ok = value.is_array();
      // Stops at the first entry that is not a text or is empty. An empty array passes and leaves
      // no quizzes.
      for (size_t i = 0; ok && i < value.size(); ++i) ok = value[i].is_string() && !value[i].get<std::string>().empty();
      if (!ok) ctx.error("expected an array of quiz names");
      else {
        // The new list replaces the earlier one instead of adding to it, and only once every entry
        // has passed.
        out.quizzes.clear();
        for (const Json& q : value) out.quizzes.push_back(q.get<std::string>());
      }
    } else if (key == "masteryScore") {
      // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
      if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 1.0))
        ctx.error("expected a number from 0 to 1");
      else out.masteryScore = static_cast<float>(value.get<double>());
    } else if (key == "title") {
      if (!value.is_string()) ctx.error("expected a text");
      else out.title = value.get<std::string>();
    } else {
      std::string near = nearestName(key, keys);
      ctx.keyError(ctx.path, "unknown learning setting '" + key + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
    }
  }
  ctx.path = base;
}

}  // namespace

void readSettings(const Json& settings, SceneSettings& out, SceneLoadContext& ctx, const std::string& pointer) {
  // The caller may be in the middle of its own reading, so its path is restored on both ways out.
  const std::string saved = ctx.path;
  ctx.path = pointer;
  if (!settings.is_object()) {
    ctx.error("expected an object of settings");
    ctx.path = saved;
    return;
  }
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (!key.empty() && key[0] == '_') continue;
    ctx.path = pointerChild(pointer, key);
    if (key == "screen") {
      bool ok = v.is_array() && v.size() == 2;
      // The size test comes first in ok, so v[i] is not touched unless both entries exist.
      for (size_t i = 0; ok && i < 2; ++i) ok = whole(v[i], 1, 99999);
      if (!ok) ctx.error("expected [width, height] in whole pixels from 1 to 99999");
      else out.screen = {static_cast<int>(v[0].get<double>()), static_cast<int>(v[1].get<double>())};
    } else if (key == "platform") {
      RuntimePlatform p;
      if (!v.is_string()) {
        ctx.error("expected a platform name as text");
      } else if (!platformFromName(v.get<std::string>(), p)) {
        std::string near = nearestName(v.get<std::string>(), platformNames());
        std::string list;
        // The full list is shown only when no name is close enough to suggest.
        for (auto& n : platformNames()) list += (list.empty() ? "" : ", ") + n;
        ctx.error("unknown platform '" + v.get<std::string>() + "'" +
                  (near.empty() ? "; expected one of " + list : "; did you mean '" + near + "'?"));
      } else {
        out.platform = p;
      }
    } else if (key == "seed") {
      if (!whole(v, INT32_MIN, INT32_MAX)) ctx.error("expected a whole number from -2147483648 to 2147483647");
      else out.seed = static_cast<int>(v.get<double>());
    } else if (key == "fixedTimeStep") {
      // The result can be ignored, because readNumber has already reported the error and left the
      // field alone. Only this number must be above 0; the ones below may be zero or negative.
      readNumber(v, ctx, out.fixedTimeStep, true);
    } else if (key == "axisSensitivity") {
      readNumber(v, ctx, out.axisSensitivity, false);
    } else if (key == "wheelScale") {
      readNumber(v, ctx, out.wheelScale, false);
    } else if (key == "soundVolume") {
      readNumber(v, ctx, out.soundVolume, false);
    } else if (key == "pointerFromTouch" || key == "playMode" || key == "sessionSeed") {
      // The nested choice picks the field to assign, and its last branch takes whatever is left. A
      // further bool key added to the condition needs its own branch, or it would overwrite
      // pointerFromTouch.
      if (!v.is_boolean()) ctx.error("expected a bool");
      else (key == "playMode" ? out.playMode : key == "sessionSeed" ? out.sessionSeed : out.pointerFromTouch) = v.get<bool>();
    } else if (key == "learning") {
      readLearning(v, out.learning, ctx);
    } else {
      std::string near = nearestName(key, settingKeys());
      ctx.keyError(ctx.path, "unknown setting '" + key + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
    }
  }
  ctx.path = saved;
}

}  // namespace exhibit
