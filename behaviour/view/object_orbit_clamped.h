#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Input;
class Scene;

// Vendrake.ObjectOrbitClamped: turns one transform (the model's pivot) from
// a requested yaw and pitch. One-finger drags and primary-button drags change
// the requested angles, optional limits keep them in range, and in every late
// update the displayed angles ease toward them and are written as the
// target's local rotation. Other components drive it through Instance().
class ObjectOrbitClamped : public Component {
 public:
  static inline Ref<ObjectOrbitClamped> instance;
  Ref<Transform> target;
  float cameraRotSide = 0.0f;
  float cameraRotUp = 0.0f;
  float cameraRotSideCur = 0.0f;
  float cameraRotUpCur = 0.0f;
  bool orbitPaused = false;
  float count = 0.0f;
  static inline int stoporbit = 0;
  bool ItsOneFingure = false;
  bool isRistrictRoteSide = false;
  float minRoteSide = 0.0f;
  float maxRoteSide = 0.0f;
  bool isRistrictRoteUp = false;
  float minRoteUp = 0.0f;
  float maxRoteUp = 0.0f;
  float speed = 0.0f;
  // Degrees per second the "Horizontal" and "Vertical" axes (arrow keys)
  // turn the requested angles; 0, the default, leaves the keys alone.
  float keySpeed = 0.0f;
  // When set, a drag's last velocity carries on after release and dies away
  // by the same factor the easing closes its gap each frame; off by default
  // (a release stops the requested angles at once).
  bool fling = false;

  static ObjectOrbitClamped* Instance(Scene& scene);
  // Back to the angles it started with, at once (no easing): the player's
  // "reset view".
  void ResetView();

  void start() override;
  void lateUpdate() override;
  // The orbit step of one frame, with the scene's input (none: no touches).
  void orbitStep(const Input* input, float deltaTime);

  static void describe(TypeBuilder<ObjectOrbitClamped>& t);

 private:
  void flingStep(bool held, float dragSide, float dragUp, float deltaTime, float t);

  const Input* input_ = nullptr;
  float startSide_ = 0.0f, startUp_ = 0.0f;
  float flingSide_ = 0.0f, flingUp_ = 0.0f;  // degrees per second
};

}  // namespace exhibit
