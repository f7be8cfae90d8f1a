/*
 * Declares one loader per render asset table, for registerRenderTypes() to hand to the registry.
 * They share a signature so that the registry can take them all as function pointers. Each gives
 * the caller ownership of a new asset.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/json.h"

namespace exhibit {

class SceneLoadContext;

// Readers of the "shaders", "materials", "fonts", "sdfFonts" and "texts" tables.
std::unique_ptr<Asset> loadShaderAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);
std::unique_ptr<Asset> loadMaterialAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);
std::unique_ptr<Asset> loadFontAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);
std::unique_ptr<Asset> loadSdfFontAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);
std::unique_ptr<Asset> loadTextAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);

}  // namespace exhibit
