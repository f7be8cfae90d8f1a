/*
 * Adds the render types, their asset tables and the material copy service to a registry. A type
 * added here supplies the field description, while the matching addAssetKind() call ties a table
 * name to the function that reads its entries.
 */
#include "engine/render/render_types.h"

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/render_asset_loaders.h"
#include "engine/render/renderer.h"
#include "engine/render/sdf_font.h"
#include "engine/render/shader.h"
#include "engine/render/text_asset.h"

namespace exhibit {

void registerRenderTypes(Registry& registry) {
  // Render resources. Shaders load before materials, which name them.
  registry.add<Shader>();
  registry.add<Material>();
  registry.add<Font>();
  registry.add<SdfFont>();
  registry.add<TextAsset>();
  registry.add<MeshAsset>();
  registry.add<Camera>();
  registry.add<Renderer>();
  registry.add<MeshRenderer>();
  registry.add<SkinnedMeshRenderer>();
  // Keep this ahead of the materials: loadMaterialAsset() looks up the default shader among the
  // assets already loaded.
  registry.addAssetKind(Shader::kKind, &loadShaderAsset);
  registry.addAssetKind(Material::kKind, &loadMaterialAsset);
  registry.addAssetKind(Font::kKind, &loadFontAsset);
  registry.addAssetKind(SdfFont::kKind, &loadSdfFontAsset);
  registry.addAssetKind(TextAsset::kKind, &loadTextAsset);
  registry.addAssetKind(MeshAsset::kKind, &loadMeshAsset);
  // Renderer::materialInstance() stores its copies in this service and counts on finding it in the
  // scene.
  registry.addService<MaterialCopies>();
}

}  // namespace exhibit
