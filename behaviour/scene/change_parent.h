#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/render/camera.h"

namespace exhibit {

// KV_Data.changeparent: the switch to the AR view. ParentChange() moves the
// model's root under the AR parent the scene supplies, at the AR placement,
// sets the non-AR camera's culling mask and clear flags for the AR view, and
// turns the free orbit controller to the side angle of the last view switch.
// Nothing moves the model back; returning is scene data's business.
class ChangeParent : public Component {
 public:
  Ref<GameObject> assetbundle;
  Ref<GameObject> Arparent;
  Ref<Camera> monocamera;
  glm::vec3 ARObjectPositions{0.0f};
  glm::vec3 ARObjectScale{0.0f};
  LayerMask Monomask{0};
  CameraClearFlags clearmask = CameraClearFlags::Skybox;

  void ParentChange();

  static void describe(TypeBuilder<ChangeParent>& t);
};

}  // namespace exhibit
