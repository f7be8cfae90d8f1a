#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "behaviour/view/orbit_fields.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Input;
class Scene;

// ObjectOrbit: the free orbit controller. Turns its own object about the
// world vertical axis while exactly one finger drags, easing the displayed
// yaw toward the requested one at a fixed rate, and writes the world rotation
// in the ordinary update. A press on the model itself arms it (through the
// "OnMouseDown1" scene message), the release of that press disarms it, so a
// drag that starts elsewhere does not turn the model. Mode buttons, the
// translate toggle and the AR switch drive it through Instance().
class ObjectOrbit : public Component, public OrbitFields {
 public:
  static inline int stoporbit = 0;
  glm::vec3 startMousePosition{0.0f};
  bool rotup = false;
  bool U = false;
  static inline Ref<ObjectOrbit> instance;

  static ObjectOrbit* Instance(Scene& scene);

  void start() override;
  void update() override;
  // The orbit step of one frame, with the scene's input (none: no touches).
  void orbitStep(const Input* input, float deltaTime);

  // Widget press notification for this object: a press arms, its release disarms.
  void OnPress(bool isPressed);
  // Scene-message targets of the arming press ray and of its release.
  void OnMouseDown1();
  void OnMouseUp1();

  static void describe(TypeBuilder<ObjectOrbit>& t);

 private:
  const Input* input_ = nullptr;
};

}  // namespace exhibit
