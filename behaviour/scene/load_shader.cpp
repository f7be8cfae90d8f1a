/*
 * Walks the renderers and UI images under the parent object and gives each material the shader
 * that a lookup by its current shader name finds.
 */
#include "behaviour/scene/load_shader.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/ui/ui_image.h"

namespace exhibit {

void LoadShader::start() { ReloadMaterials(); }

void LoadShader::ReloadMaterials() {
  GameObject* root = gameObject().parent();
  // An object at the top of the hierarchy has no parent to search, so nothing is bound again.
  if (!root) return;
  // A material shared by several renderers is visited once for each use; every visit repeats the
  // lookup by name.
  for (Renderer* renderer : root->getComponentsInChildren<Renderer>(true))
    for (Material* material : renderer->sharedMaterials())
      if (material) ApplyShaderOnMaterials(material);
  for (UiImage* image : root->getComponentsInChildren<UiImage>(true))
    if (image->material) ApplyShaderOnMaterials(image->material);
}

void LoadShader::ApplyShaderOnMaterials(Material* m_Material) {
  if (!m_Material) return;
  const std::string& name = m_Material->shaderName();
  if (Shader* found = Shader::find(scene(), name)) {
    m_Material->setShader(found);
  } else {
    scene().log().info("Shader not found :" + name + " in Material : " + m_Material->name);
  }
}

void LoadShader::describe(TypeBuilder<LoadShader>& t) {
  t.name("LoadShader").base<Component>().op<&LoadShader::ReloadMaterials>("ReloadMaterials");
}

}  // namespace exhibit
