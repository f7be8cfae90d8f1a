#pragma once
#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "behaviour/view/orbit_fields.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Input;

// ObjectOrbitMono: the orbit controller of the plain-screen view. Turns
// `myObj` in world space from a requested yaw eased at a fixed rate, and
// places it on its parent's Z axis at a smoothed distance that the wheel and
// the "Vertical" axis scale. While paused it parks the first child of its own
// object 100 units back. No singleton and no arming: it runs whenever
// `orbitPaused` is false.
class ObjectOrbitMono : public Component, public OrbitFields {
 public:
  static inline int stoporbit = 0;
  Ref<AudioSource> rotAud;

  void start() override;
  void update() override;
  // The orbit step of one frame, with the scene's input (none: no touches).
  void orbitStep(const Input* input, float deltaTime);

  static void describe(TypeBuilder<ObjectOrbitMono>& t);

 private:
  const Input* input_ = nullptr;
};

}  // namespace exhibit
