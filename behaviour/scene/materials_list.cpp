/*
 * Takes a single snapshot of the material names on its own object's renderer, guarded by a flag
 * that turns false only once the names are stored.
 */
#include "behaviour/scene/materials_list.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace exhibit {

void MaterialsList::start() {
  if (!togle_) return;
  const Renderer* renderer = gameObject().getComponent<Renderer>();
  // Without a renderer togle_ stays true and materialNames keeps its content.
  if (!renderer) return;
  std::vector<std::string> names;
  names.reserve(renderer->sharedMaterials().size());
  // An empty slot still adds an entry, so index i in the list matches slot i.
  for (const Material* material : renderer->sharedMaterials()) names.push_back(material ? material->name : std::string());
  materialNames = std::move(names);
  togle_ = false;
}

void MaterialsList::describe(TypeBuilder<MaterialsList>& t) {
  t.name("RZTools.MaterialsList")
      .base<Component>()
      .field<&MaterialsList::materialNames>("materialNames")
          .about("the renderer's material names in slot order, recorded at start-up (\"\" for an empty slot)")
      .property("togle", [](const MaterialsList& m) { return Json(m.togle()); })
          .about("(toggle) true until the names are recorded");
}

}  // namespace exhibit
