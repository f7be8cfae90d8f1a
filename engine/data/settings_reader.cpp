#include "engine/data/settings_reader.h"

#include <cmath>

#include "engine/core/registry.h"
#include "engine/data/scene_load_context.h"

namespace exhibit {

namespace {

const std::vector<std::string>& settingKeys() {
  static const std::vector<std::string> keys = {"screen",     "platform",         "seed",        "fixedTimeStep",
                                                "axisSensitivity", "wheelScale", "pointerFromTouch", "soundVolume",
                                                "playMode"};
  return keys;
}

const std::vector<std::string>& platformNames() {
  static const std::vector<std::string> names = {"Android",       "IPhonePlayer", "WebGLPlayer", "WindowsPlayer",
                                                 "WindowsEditor", "OSXEditor",    "LinuxPlayer"};
  return names;
}

bool readNumber(const Json& v, SceneLoadContext& ctx, float& out, bool positive) {
  if (!v.is_number() || !std::isfinite(v.get<double>())) {
    ctx.error("expected a number");
    return false;
  }
  if (positive && v.get<double>() <= 0) {
    ctx.error("expected a number greater than 0");
    return false;
  }
  out = v.get<float>();
  return true;
}

}  // namespace

void readSettings(const Json& settings, SceneSettings& out, SceneLoadContext& ctx, const std::string& pointer) {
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
      for (size_t i = 0; ok && i < 2; ++i) ok = v[i].is_number_integer() && v[i].get<long long>() > 0 && v[i].get<long long>() < 100000;
      if (!ok) ctx.error("expected [width, height] in whole pixels greater than 0");
      else out.screen = {v[0].get<int>(), v[1].get<int>()};
    } else if (key == "platform") {
      RuntimePlatform p;
      if (!v.is_string()) {
        ctx.error("expected a platform name as text");
      } else if (!platformFromName(v.get<std::string>(), p)) {
        std::string near = nearestName(v.get<std::string>(), platformNames());
        std::string list;
        for (auto& n : platformNames()) list += (list.empty() ? "" : ", ") + n;
        ctx.error("unknown platform '" + v.get<std::string>() + "'" +
                  (near.empty() ? "; expected one of " + list : "; did you mean '" + near + "'?"));
      } else {
        out.platform = p;
      }
    } else if (key == "seed") {
      if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) ctx.error("expected a whole number");
      else out.seed = v.get<int>();
    } else if (key == "fixedTimeStep") {
      readNumber(v, ctx, out.fixedTimeStep, true);
    } else if (key == "axisSensitivity") {
      readNumber(v, ctx, out.axisSensitivity, false);
    } else if (key == "wheelScale") {
      readNumber(v, ctx, out.wheelScale, false);
    } else if (key == "soundVolume") {
      readNumber(v, ctx, out.soundVolume, false);
    } else if (key == "pointerFromTouch" || key == "playMode") {
      if (!v.is_boolean()) ctx.error("expected a bool");
      else (key == "playMode" ? out.playMode : out.pointerFromTouch) = v.get<bool>();
    } else {
      std::string near = nearestName(key, settingKeys());
      ctx.keyError(ctx.path, "unknown setting '" + key + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
    }
  }
  ctx.path = saved;
}

}  // namespace exhibit
