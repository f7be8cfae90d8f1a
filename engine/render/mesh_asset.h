#pragma once
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class SceneLoadContext;

// A model listed under "meshes": a glTF binary (.glb) file in the module
// folder. A renderer whose `mesh` is "@Name" shows it. Headless runs check
// the file and keep the name; a host that draws loads the file itself.
class MeshAsset : public Asset {
 public:
  static constexpr const char* kKind = "meshes";
  std::string file;          // as written in the scene
  std::string resolvedPath;  // the file inside the module folder, for a host

  static void describe(TypeBuilder<MeshAsset>& t);
};

// Reads an entry of the "meshes" table: {"file": "models/gear.glb"}. The file
// must exist and start with a glTF 2 binary header.
std::unique_ptr<Asset> loadMeshAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);

// The optional "file" of a "fonts" or "sdfFonts" entry (a font file a host
// may use): it must name a file inside the module folder. Gives the full path,
// or "" when there is none or it was refused (the error is reported).
std::string checkAssetFile(const std::string& file, SceneLoadContext& ctx);

}  // namespace exhibit
