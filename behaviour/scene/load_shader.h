#pragma once
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Material;

// LoadShader: at start-up binds every material under the model again to the
// application's shader of the same name (materials that came with their own
// copy of a shader get the one the application has), and logs each material
// whose shader the application lacks. The search root is the parent of the
// component's object: that object, its siblings and all their descendants,
// inactive ones included.
class LoadShader : public Component {
 public:
  void start() override;

  // Every renderer's shared materials (slot order), then every UI image's
  // material, under the search root.
  void ReloadMaterials();
  // Binds one material to the application's shader of its shader's name;
  // when there is none, the material is left alone and the log says so.
  void ApplyShaderOnMaterials(Material* m_Material);

  static void describe(TypeBuilder<LoadShader>& t);
};

}  // namespace exhibit
