#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/fsm/fsm_action.h"
#include "engine/physics/ray.h"
#include "engine/physics/raycast.h"

namespace exhibit {

// A stored rotation reads and writes as [x, y, z, w] (the drag action's
// `Store_rot`), so that paths reach it like the other stored pose fields.
template <>
struct ValueTraits<glm::quat> {
  static const ValueType& type();
};

class Camera;
class DragTranslate;
class Input;

// KV_DragAndDrop: while its state is active the learner carries one object
// and drops it; the object under the drop point goes into `storeResult` and
// the action ends by `mFinish` (or finishes when none is set).
//
// Screen path (`Vr_Mode` false): from the first update the object follows
// the pointer at the depth it had in front of the main camera, keeping the
// offset of the grab, and drops at the release of pointer button 0 or 1.
// Every frame of the drag pauses the clamped orbit controller and takes the
// touch-drag translation away from one finger (count 100); the drop gives it
// back as translate mode says (`TranslateAct.toggle`). With
// `AR_Default_Position` false the object takes the AR pose instead: it
// follows the pointer at the depth `AR_Z_Position`, with `AR_Rotation` and
// `AR_Scale`.
//
// VR path (`Vr_Mode` true, shared by every instance): on enter the object is
// attached to the scene's "DragAndDropRoot" and drops when "Fire1" goes
// down, along the ray of the controller that holds the root.
//
// The object's collider is off from enter to exit, so that drop rays pass
// through it; on exit the parent it had is restored, and with the Reset_*
// flags its local pose.
class KV_DragAndDrop : public FsmAction {
 public:
  FsmOwnerDefault drag_Object;
  FsmGameObject storeResult;
  FsmBool VR_Default_Position = FsmBool(true);
  static inline FsmBool Vr_Mode = FsmBool(false);
  FsmVector3 VR_Postions;
  FsmVector3 VR_Rotation;
  FsmVector3 VR_Scale = FsmVector3(glm::vec3(1.0f));
  FsmBool AR_Default_Position = FsmBool(true);
  FsmFloat AR_Z_Position;
  FsmVector3 AR_Rotation;
  FsmVector3 AR_Scale = FsmVector3(glm::vec3(1.0f));
  static inline FsmGameObject Vr_ParentObjects;
  FsmBool Reset_Position = FsmBool(false);
  FsmBool Reset_Rotation = FsmBool(false);
  FsmBool Reset_Scale = FsmBool(false);
  FsmEvent mFinish;
  float mDiffrence = 0.0f;
  glm::vec3 mMousePosition{0.0f};
  Ray mRay;
  RaycastHit mHit;
  Ref<GameObject> Drag_Main_Objects;
  glm::vec3 Store_pos{0.0f};
  glm::quat Store_rot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 Store_Scale{0.0f};
  Ref<GameObject> Sore_Parent;
  Ref<GameObject> VR_New_Parent;
  glm::vec3 mOffset{0.0f};
  bool IsDragging = false;
  bool Update_Vr = false;
  Ref<GameObject> FindDragParent;

  // The scene object that VR carries hang under.
  static constexpr const char* kDragRootName = "DragAndDropRoot";
  // Finger counts given to the touch-drag translation component.
  static constexpr int kNoTouchFingers = 100;
  // Lengths of the VR drop rays: the controller rays, and the camera ray.
  static constexpr float kControllerRayLength = 100000.0f;
  static constexpr float kCameraRayLength = 10000.0f;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  void onExit() override;

  void DragForVR();
  void DragForMono();
  void Drag();
  glm::vec3 GetMouseAsWorldPoint() const;
  void Drop();

  static void describe(TypeBuilder<KV_DragAndDrop>& t);

 private:
  glm::vec2 pointer() const;
  DragTranslate* translation();
  // The VR drop ray, chosen by the name of the drag root's parent; false
  // when there is none to cast.
  bool vrDropRay(Ray& ray, float& maxDistance) const;

  const Input* input_ = nullptr;
  Ref<DragTranslate> translation_;
  bool warnedNoCamera_ = false;
};

}  // namespace exhibit
