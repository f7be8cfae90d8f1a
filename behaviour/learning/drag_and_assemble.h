#pragma once
#include <glm/glm.hpp>

#include "behaviour/common/object_group.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/ray.h"
#include "engine/physics/raycast.h"

namespace exhibit {

class AudioClip;
class Camera;
class Collider;
class Director;
class Input;

// KV_Data.DragAndAssemble: makes a piece of the model draggable with the
// primary pointer and judges the drop. The piece follows the pointer at the
// depth it was grabbed at; dropped over the scene object of its own name (its
// place in the model) it is hidden, the assembled objects are shown, the drop
// counts for the drag-and-drop quiz and a timeline may jump; dropped anywhere
// else it goes back to where it started.
class DragAndAssemble : public Component {
 public:
  RaycastHit hit;
  Ref<Director> playableDirectors;
  glm::vec3 initialPosition{0.0f};
  glm::vec3 screenSpace{0.0f};
  glm::vec3 offSet{0.0f};
  float timelinetime = 0.0f;
  Ref<Transform> myTrans;
  Ray ray;
  Ref<DragAndAssemble> script;
  bool dragIt = false;
  bool toggle = false;
  ObjectGroup TrueObjects;
  ObjectGroup FalseObjects;
  AudioClip* audioDragyes = nullptr;
  AudioClip* audioDragno = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  // A wrong drop of a piece that was moved: these are shown for `wrongTime`
  // seconds (or until the next drop of any piece) and `audioDragno` plays
  // when `playDragNo` is set. A press and release on the spot is no drop.
  ObjectGroup WrongObjects;
  float wrongTime = 1.5f;
  bool playDragNo = false;
  float wrongDistance = 8.0f;  // screen pixels the piece must have moved

  static constexpr float kRayLength = 1000.0f;
  // Correct drops after which the drag success message shows, and the
  // count above which drops are no longer counted.
  static constexpr int kDropsToSucceed = 8;
  static constexpr int kLastCountedAt = 10;
  // The timeline frame shown before jumping to `timelinetime`.
  static constexpr double kTimelineCueTime = 1.1;

  void start() override;
  void update() override;
  // One frame of pointer input: press, drag and release.
  void inputStep(const Input& input);

  // Message receivers of "MouseDown", "MouseDrag" and "MouseDrop".
  void MouseDown();
  void MouseDrag();
  void MouseDrop();

  void VisibleObjects();
  void ReSetPosition();
  // Hides WrongObjects `wrongTime` seconds after the drop numbered `drop`.
  Routine hideWrong(unsigned drop);

  static void describe(TypeBuilder<DragAndAssemble>& t);

 private:
  Camera* camera();
  void sayWrong();
  const Input* input_ = nullptr;
  // Drops judged, so that a later drop's message outlives an earlier drop's
  // clear; and the piece whose WrongObjects show, which the next drop of
  // any piece hides.
  static inline unsigned drops_ = 0;
  static inline Ref<DragAndAssemble> lastWrong_;
};

}  // namespace exhibit
