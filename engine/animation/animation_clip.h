#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_track.h"
#include "engine/animation/wrap_mode.h"
#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class SceneLoadContext;

// A named clip listed under "animations": a length, a wrap mode and
// keyframe tracks of object properties.
class AnimationClip : public Asset {
 public:
  static constexpr const char* kKind = "animations";
  float length = 0.0f;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationTrack> tracks;

  static void describe(TypeBuilder<AnimationClip>& t);
};

// Reads an entry of the "animations" table. Track targets ("#id") are
// resolved once the scene's objects exist.
std::unique_ptr<Asset> loadAnimationClipAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);

}  // namespace exhibit
