#include "engine/render/mesh_asset.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/data/json_document.h"
#include "engine/data/module_path.h"
#include "engine/data/scene_load_context.h"

namespace exhibit {

void MeshAsset::describe(TypeBuilder<MeshAsset>& t) {
  t.name("engine.MeshAsset")
      .property("name", [](const MeshAsset& m) { return Json(m.name); })
          .about("the asset name")
      .field<&MeshAsset::file>("file")
          .about("the file it was read from, relative to the module folder (\"\" when none)");
}

std::string checkAssetFile(const std::string& file, SceneLoadContext& ctx) {
  const std::string base = ctx.path;
  ctx.path = pointerChild(base, "file");
  std::string why, found;
  std::error_code ec;
  auto full = resolveModulePath(ctx.moduleFolder(), file, why);
  if (!full) ctx.error(why);
  else if (std::filesystem::is_directory(*full, ec))
    ctx.error("the path '" + file + "' names a folder, not a file");
  else if (!std::filesystem::is_regular_file(*full, ec))
    ctx.error("missing file '" + file + "' (looked for " + full->string() + ")");
  else found = full->string();
  ctx.path = base;
  return found;
}

namespace {
// A glTF binary starts with the magic "glTF", version 2 and the total length
// (little-endian 32-bit words); the length must match the file's.
bool glbHeaderOk(const std::string& path, std::string& why) {
  std::array<unsigned char, 12> h{};
  std::FILE* in = std::fopen(path.c_str(), "rb");
  const size_t got = in ? std::fread(h.data(), 1, h.size(), in) : 0;
  if (in) std::fclose(in);
  if (got != h.size()) {
    why = "is shorter than a glTF binary header";
    return false;
  }
  auto word = [&](size_t at) {
    return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 | uint32_t(h[at + 3]) << 24;
  };
  if (h[0] != 'g' || h[1] != 'l' || h[2] != 'T' || h[3] != 'F') {
    why = "is not a glTF binary (.glb): it does not start with \"glTF\"";
    return false;
  }
  if (word(4) != 2) {
    why = "is glTF binary version " + std::to_string(word(4)) + "; version 2 is expected";
    return false;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size != word(8)) {
    why = "is cut short or padded: its header says " + std::to_string(word(8)) + " bytes, the file has " +
          std::to_string(ec ? 0 : size);
    return false;
  }
  return true;
}
}  // namespace

std::unique_ptr<Asset> loadMeshAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  auto mesh = std::make_unique<MeshAsset>();
  mesh->name = name;
  ctx.fill(*mesh, *TypeOf<MeshAsset>::info, value);
  if (!value.is_object()) return mesh;
  if (!value.contains("file")) {
    ctx.error("a mesh needs \"file\": a glTF binary (.glb) in the module folder");
    return mesh;
  }
  if (!value["file"].is_string()) return mesh;  // fill reported it
  mesh->resolvedPath = checkAssetFile(mesh->file, ctx);
  std::string why;
  if (!mesh->resolvedPath.empty() && !glbHeaderOk(mesh->resolvedPath, why)) {
    const std::string base = ctx.path;
    ctx.path = pointerChild(base, "file");
    ctx.error("the file '" + mesh->file + "' " + why);
    ctx.path = base;
    mesh->resolvedPath.clear();
  }
  return mesh;
}

}  // namespace exhibit
