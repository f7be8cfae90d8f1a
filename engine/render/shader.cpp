/*
 * Looks shaders up by name among the scene's assets, derives a default draw queue from a name, and
 * describes the type.
 */
#include "engine/render/shader.h"

#include "engine/core/scene.h"

namespace exhibit {

Shader* Shader::find(Scene& scene, const std::string& name) { return scene.assets().find<Shader>(name); }

int Shader::defaultQueueFor(const std::string& name) {
  // The match is case-sensitive and may sit anywhere: "UI/Transparent" gives 3000,
  // "UI/transparent" 2000.
  return name.find("Transparent") != std::string::npos ? kTransparentQueue : kGeometryQueue;
}

void Shader::describe(TypeBuilder<Shader>& t) {
  t.name("engine.Shader")
      .property("name", [](const Shader& s) { return Json(s.name); })
          .about("the shader name, as listed in assets.shaders")
      .field<&Shader::renderQueue>("renderQueue")
          .about("0 to 5000; -1 takes the shader's queue (2000 without a shader). `setRenderQueue` keeps a value within -1..5000");
}

}  // namespace exhibit
