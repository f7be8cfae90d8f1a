#pragma once
#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Input;

// ObjectOrbitMono: the orbit controller of the plain-screen view. Turns
// `myObj` in world space from a requested yaw eased at a fixed rate, and
// places it on its parent's Z axis at a smoothed distance that the wheel and
// the "Vertical" axis scale. While paused it parks the first child of its own
// object 100 units back. No singleton and no arming: it runs whenever
// `orbitPaused` is false.
class ObjectOrbitMono : public Component {
 public:
  Ref<Transform> target;
  Ref<Transform> myObj;
  glm::vec3 offset{0.0f};
  float cameraRotSide = 0.0f;
  float cameraRotUp = 0.0f;
  float cameraRotSideCur = 0.0f;
  float cameraRotUpCur = 0.0f;
  float distance = 0.0f;
  float minimumDistance = 0.0f;
  float maximumDistance = 0.0f;
  float anotherDistance = 0.0f;
  bool orbitPaused = false;
  float cur_dis = 0.0f;
  float count = 0.0f;
  float zoomingSpeed = 1.0f;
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
