/*
 * Reads one JSON sound entry into an AudioClip and settles whether its file can be used. A path
 * that does not resolve or names no regular file is a load error, a bad header is kept as text in
 * fileProblem, and a file that passes sets resolvedPath. The length comes from the scene and is
 * not compared with the file.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/audio_file_check.h"
#include "engine/data/json_document.h"
#include "engine/data/module_path.h"
#include "engine/data/scene_load_context.h"

namespace exhibit {

void AudioClip::describe(TypeBuilder<AudioClip>& t) {
  t.name("engine.AudioClip")
      .property("name", [](const AudioClip& c) { return Json(c.name); })
      .field<&AudioClip::length>("length")
      .field<&AudioClip::file>("file");
}

std::unique_ptr<Asset> loadAudioClipAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  auto clip = std::make_unique<AudioClip>();
  clip->name = name;
  ctx.fill(*clip, *TypeOf<AudioClip>::info, value);
  if (!value.is_object()) return clip;
  const std::string base = ctx.path;
  // The field already defaults to 0, so a missing length can be told from a written 0 just by
  // looking at the JSON.
  if (!value.contains("length")) {
    ctx.error("an audio clip needs its \"length\" in seconds");
  } else if (!std::isfinite(clip->length) || clip->length < 0) {
    ctx.path = pointerChild(base, "length");
    ctx.error("expected a length of 0 seconds or more");
  }
  if (value.contains("file") && value["file"].is_string()) {
    // The file is not read whole (a host streams it): it has to be there,
    // and its header has to be that of its kind.
    ctx.path = pointerChild(base, "file");
    std::string why;
    auto full = resolveModulePath(ctx.moduleFolder(), clip->file, why);
    std::error_code ec;
    // At most one branch applies, so resolvedPath and fileProblem are not both set. The folder
    // test comes first to give a clearer message than "missing file". The calls taking ec do not
    // throw; a failed query counts as false and ends as a missing file.
    if (!full) ctx.error(why);
    else if (std::filesystem::is_directory(*full, ec))
      ctx.error("the path '" + clip->file + "' names a folder, not a file");
    else if (!std::filesystem::is_regular_file(*full, ec))
      ctx.error("missing file '" + clip->file + "' (looked for " + full->string() + ")");
    else if (std::string problem = audioFileProblem(full->string()); !problem.empty())
      clip->fileProblem = "the file '" + clip->file + "' " + problem;
    else clip->resolvedPath = full->string();
  }
  ctx.path = base;
  return clip;
}

}  // namespace exhibit
