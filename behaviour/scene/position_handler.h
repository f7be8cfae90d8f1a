#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// RZTools.TransformProperties: a local placement (position, Euler angles in
// degrees, scale), as a plain record.
struct TransformProperties {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{0.0f};

  static void describe(TypeBuilder<TransformProperties>& t);
};

// RZTools.PositionHandler: holds one placement preset for the VR view and
// one for the AR view, and reads or applies a placement record on its own
// object. Which caller applies which preset is up to the module.
class PositionHandler : public Component {
 public:
  TransformProperties m_TransformValuesVR;
  TransformProperties m_TransformValuesAR;

  // current := the object's local position, local Euler angles, local scale.
  void GetTransformProperties(TransformProperties& current) const;
  // The object's local position, then Euler angles, then scale := current's.
  void SetTransformProperties(const TransformProperties& current);

  static void describe(TypeBuilder<PositionHandler>& t);
};

}  // namespace exhibit
