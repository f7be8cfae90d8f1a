/*
 * Looks shaders up by name in a scene's assets, picks a default render queue from a shader's name,
 * and describes the fields that scenes can use.
 */
#include "engine/render/shader.h"

#include "engine/core/scene.h"

namespace exhibit {

Shader* Shader::find(Scene& scene, const std::string& name) { return scene.assets().find<Shader>(name); }

int Shader::defaultQueueFor(const std::string& name) {
  // The match is case-sensitive and works anywhere in the name.
  return name.find("Transparent") != std::string::npos ? kTransparentQueue : kGeometryQueue;
}

void Shader::describe(TypeBuilder<Shader>& t) {
  t.name("engine.Shader")
      .property("name", [](const Shader& s) { return Json(s.name); })
      .field<&Shader::renderQueue>("renderQueue");
}

}  // namespace exhibit
