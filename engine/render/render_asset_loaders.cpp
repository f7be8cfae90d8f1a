/*
 * Turns one JSON table entry into a shader, material, font, distance-field font or text asset.
 * Each loader creates its asset, sends it through filled() for the name and the described fields,
 * then does the work those fields can't express, such as a default shader or a file check.
 * Problems are reported to the SceneLoadContext and the asset is returned regardless, so a failure
 * shows in the context and not as a null result.
 */
#include "engine/render/render_asset_loaders.h"

#include "engine/core/scene.h"
#include "engine/data/scene_load_context.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/sdf_font.h"
#include "engine/render/shader.h"
#include "engine/render/text_asset.h"

namespace exhibit {

namespace {
// Loaders hand back what they could read even after an error, so that
// references to the asset do not add errors of their own; the scene does not
// load either way.
template <class T>
std::unique_ptr<Asset> filled(std::unique_ptr<T> asset, const std::string& name, const Json& value,
                              SceneLoadContext& ctx) {
  asset->name = name;
  ctx.fill(*asset, *TypeOf<T>::info, value);
  return asset;
}
}  // namespace

std::unique_ptr<Asset> loadShaderAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  auto shader = std::make_unique<Shader>();
  // Set before the fill, so that a renderQueue given in the JSON replaces this default.
  shader->renderQueue = Shader::defaultQueueFor(name);
  return filled(std::move(shader), name, value, ctx);
}

std::unique_ptr<Asset> loadMaterialAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  auto material = std::make_unique<Material>();
  // The raw pointer stays good after the move, because the asset returned by filled() is the same
  // object.
  Material* m = material.get();
  std::unique_ptr<Asset> asset = filled(std::move(material), name, value, ctx);
  // With no shader entry the material falls back to the default one. The lookup can give null, in
  // which case the name is still set, with a null shader.
  if (!value.is_object() || !value.contains("shader")) {
    Asset* found = ctx.assets() ? ctx.assets()->find(Shader::kKind, Material::kDefaultShader) : nullptr;
    m->setShaderName(Material::kDefaultShader, dynamic_cast<Shader*>(found));
  }
  return asset;
}

namespace {
// Fonts may name a font file, which has to be in the module folder.
template <class F>
std::unique_ptr<Asset> loadFontLike(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  auto font = std::make_unique<F>();
  F* f = font.get();
  std::unique_ptr<Asset> asset = filled(std::move(font), name, value, ctx);
  // The JSON is tested and not f->file, so the path is checked only if the scene gave a string;
  // otherwise resolvedPath stays empty.
  if (value.is_object() && value.contains("file") && value["file"].is_string())
    f->resolvedPath = checkAssetFile(f->file, ctx);
  return asset;
}
}  // namespace

std::unique_ptr<Asset> loadFontAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  return loadFontLike<Font>(name, value, ctx);
}

std::unique_ptr<Asset> loadSdfFontAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  return loadFontLike<SdfFont>(name, value, ctx);
}

std::unique_ptr<Asset> loadTextAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  auto asset = std::make_unique<TextAsset>();
  TextAsset* t = asset.get();
  std::unique_ptr<Asset> result = filled(std::move(asset), name, value, ctx);
  if (!value.is_object()) return result;
  bool hasFile = value.contains("file"), hasText = value.contains("text");
  // Equal flags mean both keys or neither, and exactly one is required.
  if (hasFile == hasText) {
    ctx.error(hasFile ? "a text asset has either \"file\" or \"text\", not both"
                      : "a text asset needs \"file\" (a path in the module folder) or \"text\" (the text itself)");
    return result;
  }
  if (hasFile && value["file"].is_string()) {
    // The path points at the "file" member during the read, so that an error names that member,
    // and is put back afterwards. A failed read leaves the text empty.
    const std::string base = ctx.path;
    ctx.path = pointerChild(base, "file");
    if (auto contents = ctx.readModuleFile(t->file)) t->text = std::move(*contents);
    ctx.path = base;
  }
  return result;
}

}  // namespace exhibit
