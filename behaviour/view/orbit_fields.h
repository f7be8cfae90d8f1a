#pragma once
#include <glm/glm.hpp>

#include "behaviour/common/interpolation.h"
#include "engine/core/transform.h"

namespace exhibit {

// The authored fields ObjectOrbit and ObjectOrbitMono have in common, and
// their shared easing step. Each controller keeps its own `stoporbit`.
struct OrbitFields {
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

 protected:
  // Eases the displayed yaw toward the requested one at a fixed rate and
  // returns the fraction of the way taken this frame.
  float easeYaw(float deltaTime) {
    const float t = clamp01(5.0f * deltaTime);
    cameraRotSideCur = lerpAngle(cameraRotSideCur, cameraRotSide, t);
    return t;
  }
  // Drifts `myObj` by `offset` and turns it to the displayed yaw and pitch;
  // returns it, or null when it is gone.
  Transform* turnTarget(float deltaTime) {
    Transform* tr = myObj.get();
    if (tr) {
      tr->setPosition(tr->position() + offset * clamp01(deltaTime));
      tr->setEulerAngles({-cameraRotUpCur, -cameraRotSideCur, 0.0f});
    }
    return tr;
  }
};

}  // namespace exhibit
