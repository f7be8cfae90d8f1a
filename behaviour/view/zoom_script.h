#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/raycast.h"

namespace exhibit {

class Input;
class Scene;

// ZoomScript: zooms the model by scaling one transform. A two-finger pinch
// scales it by the ratio of the finger distance to the distance when the
// second finger touched down; on the desktop editors and the Windows player
// the wheel grows or shrinks it additively. The scale stays inside the
// per-axis box [minScale, maxScale]. Every enable (and ResetZoom, for a
// button) returns the model to the scale it had when the zoom was created.
class ZoomScript : public Component {
 public:
  static inline Ref<ZoomScript> instance;
  bool isSotpZoom = false;
  float initialFingersDistance = 0.0f;
  glm::vec3 initialScale{0.0f};
  glm::vec3 originalScale{0.0f};
  glm::vec3 minScale{0.0f};
  glm::vec3 maxScale{0.0f};
  int fingersOnScreen = 0;
  float currentFingersDistance = 0.0f;
  float scaleFactor = 0.0f;
  float zoomSpeed = 3.0f;
  Ref<Transform> targetObject;
  // The wheel zooms in the web player too (a desktop browser has one); off
  // by default.
  bool wheelInBrowser = false;

  static ZoomScript* Instance(Scene& scene);

  void awake() override;
  void onEnable() override;
  void start() override;
  void lateUpdate() override;
  // The zoom step of one frame, with the scene's input (none: nothing to read).
  void zoomStep(const Input* input, float deltaTime);

  void ResetZoom();
  // Whether the ray from the main camera through the pointer meets the
  // collider on this component's own object (anywhere along it).
  bool CursorOnMe();

  static void describe(TypeBuilder<ZoomScript>& t);

 private:
  void clampToBox(Transform& target) const;

  const Input* input_ = nullptr;
  bool captured_ = false;         // originalScale holds a target's scale
  std::vector<RaycastHit> hits_;  // storage reused by CursorOnMe
};

}  // namespace exhibit
