#pragma once
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class SceneLoadContext;

// A sound listed under "audio". Its length governs playback whether or not a
// file is given; without a file it is silent to a host that plays sound.
class AudioClip : public Asset {
 public:
  static constexpr const char* kKind = "audio";
  float length = 0.0f;    // seconds at pitch 1
  std::string file;       // as written in the scene ("" for none)
  std::string resolvedPath;  // the file inside the module folder, for a host
  // What is wrong with the file's header ("" when nothing): such a clip has
  // no resolvedPath, is silent, and is warned of at load and reported by check.
  std::string fileProblem;

  static void describe(TypeBuilder<AudioClip>& t);
};

// Reads an entry of the "audio" table: {"length": seconds, "file": path}.
std::unique_ptr<Asset> loadAudioClipAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);

}  // namespace exhibit
