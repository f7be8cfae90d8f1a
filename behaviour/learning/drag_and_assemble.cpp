/*
 * Lets a visitor drag pieces of the model and judges where each one is let go. Each frame
 * inputStep() turns the pointer state into messages, and the receivers do the work: the press
 * stores the grab depth and offset that the drag needs, and the release casts a ray and compares
 * object names. A right drop hides the piece and raises the count shared through LabelsManager; a
 * wrong one sends the piece back. The drop number and the last wrong piece are static, so dropping
 * one piece also clears another's message.
 */
#include "behaviour/learning/drag_and_assemble.h"

#include <string>

#include "behaviour/common/collider_switch.h"
#include "behaviour/learning/labels_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/vector_text.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/timeline/director.h"
#include "engine/widgets/interface_sound.h"

namespace exhibit {

namespace {

const std::string kMouseDown = "MouseDown";
const std::string kMouseDrag = "MouseDrag";
const std::string kMouseDrop = "MouseDrop";

}  // namespace

void DragAndAssemble::start() {
  myTrans = Ref<Transform>(&transform());
  initialPosition = transform().localPosition;
  input_ = scene().service<Input>();
}

void DragAndAssemble::update() {
  if (input_) inputStep(*input_);
}

Camera* DragAndAssemble::camera() { return Camera::main(scene()); }

void DragAndAssemble::inputStep(const Input& input) {
  if (input.getMouseButtonDown(0)) {
    if (Camera* cam = camera()) {
      ray = cam->screenPointToRay(input.mousePosition());
      if (raycast(scene(), ray, hit, kRayLength)) {
        Collider* c = hit.collider.get();
        // The match is by name, not identity, and the message goes to the object that was hit.
        if (c && c->gameObject().name == gameObject().name) {
          script = Ref<DragAndAssemble>(this);
          scene().sendMessage(c->gameObject(), kMouseDown);
        }
      }
    }
  }
  if (dragIt && input.getMouseButton(0)) scene().sendMessage(gameObject(), kMouseDrag);
  // `toggle` is set only by MouseDown(), so a release that follows no grab is not judged. Both
  // flags are cleared whatever the verdict, which leaves the piece ready for another grab.
  if (input.getMouseButtonUp(0) && toggle) {
    scene().sendMessage(gameObject(), kMouseDrop);
    dragIt = false;
    toggle = false;
  }
}

void DragAndAssemble::MouseDown() {
  Camera* cam = camera();
  const Input* input = input_;
  // Leaving before the flags are set means that no drag starts and no drop is due.
  if (!cam || !input) return;
  const glm::vec3 piece = transform().position();
  screenSpace = cam->worldToScreen(piece);
  const glm::vec2 pointer = input->mousePosition();
  // Keeps the piece from jumping to the pointer. If the piece is at x 2.0 and the pointer's point
  // at the same depth is at 1.7, the offset is 0.3; a pointer point of 5.0 then puts the piece at
  // 5.3.
  offSet = piece - cam->screenToWorld({pointer.x, pointer.y, screenSpace.z});
  // With its collider on, the piece could stop the ray of its own drop and, bearing the right
  // name, pass for its place.
  setColliderEnabled(gameObject(), false);
  dragIt = true;
  toggle = true;
}

void DragAndAssemble::MouseDrag() {
  char text[80] = "ff ";
  // Writes over the terminator after the three characters of "ff ", so 77 of the 80 bytes remain
  // for the numbers.
  vectorText(&offSet.x, 3, text + 3, static_cast<int>(sizeof(text)) - 3);
  scene().log().info(text);
  Camera* cam = camera();
  const Input* input = input_;
  if (!cam || !input) return;
  const glm::vec2 pointer = input->mousePosition();
  transform().setPosition(cam->screenToWorld({pointer.x, pointer.y, screenSpace.z}) + offSet);
}

void DragAndAssemble::MouseDrop() {
  Camera* cam = camera();
  const Input* input = input_;
  bool found = false;
  if (cam && input) {
    // Ray A through the pointer; ray B through the piece's own screen point,
    // tried only when A meets nothing.
    const Ray a = cam->screenPointToRay(input->mousePosition());
    found = raycast(scene(), a, hit, kRayLength);
    if (!found) {
      const glm::vec3 own = cam->worldToScreen(transform().position());
      const Ray b = cam->screenPointToRay({own.x, own.y});
      found = raycast(scene(), b, hit, kRayLength);
    }
  }
  GameObject* owner = found ? hit.owner.get() : nullptr;
  // Counted before judging, so that a hideWrong() still waiting from an earlier drop sees a newer
  // number and leaves the display alone.
  drops_ += 1;
  if (DragAndAssemble* last = lastWrong_.get()) {
    hideGroup(last->WrongObjects);
    lastWrong_ = Ref<DragAndAssemble>();
  }
  // Meeting nothing and meeting an object of another name are both wrong.
  if (!owner || owner->name != gameObject().name) {
    bool moved = false;
    if (cam) {
      const glm::vec3 now = cam->worldToScreen(transform().position());
      // Measured in screen x and y from the grab point, before the piece is put back. From (400,
      // 300) to (406, 308) is 10 pixels, which counts with the default limit of 8; to (403, 304)
      // is 5, and the piece returns silently.
      moved = glm::length(glm::vec2(now) - glm::vec2(screenSpace)) >= wrongDistance;
    }
    ReSetPosition();
    // A piece let go where it was picked up is no answer.
    if (moved) {
      scene().learning().answered(LabelsManager::kAssembleQuiz, gameObject().name, owner ? owner->name : "", false);
      sayWrong();
    }
    return;
  }
  scene().learning().answered(LabelsManager::kAssembleQuiz, gameObject().name, owner->name, true);
  scene().log().info(owner->name);
  VisibleObjects();
  gameObject().setActive(false);
  int& count = LabelsManager::mdragcount;
  // The count can reach 11 and then stays there. It equals 8 on one drop only, so completion is
  // reported once per exercise, while the message is switched on again by each later right drop.
  if (count <= kLastCountedAt) count += 1;
  if (count == kDropsToSucceed) scene().learning().quizCompleted(LabelsManager::kAssembleQuiz);
  if (count >= kDropsToSucceed)
    if (LabelsManager* m = LabelsManager::Instance(scene()))
      if (m->Sucessmessage.size() > 1)
        if (GameObject* message = m->Sucessmessage[1].get()) message->setActive(true);
  if (Director* d = playableDirectors.get()) {
    // The cue frame is evaluated first so that its state is applied to the scene before playback
    // starts from the other time.
    d->setTime(kTimelineCueTime);
    d->evaluate();
    d->setTime(timelinetime);
    d->play();
  }
}

void DragAndAssemble::VisibleObjects() {
  showGroup(TrueObjects);
  hideGroup(FalseObjects);
  playInterfaceSound(scene(), audioDragyes, volume, pitch);
}

void DragAndAssemble::sayWrong() {
  if (WrongObjects.empty() && !playDragNo) return;
  showGroup(WrongObjects);
  lastWrong_ = Ref<DragAndAssemble>(this);
  if (playDragNo) playInterfaceSound(scene(), audioDragno, volume, pitch);
  // Passes the number of the drop being judged, which MouseDrop() has already raised.
  if (!WrongObjects.empty()) startRoutine(hideWrong(drops_));
}

Routine DragAndAssemble::hideWrong(unsigned drop) {
  co_await WaitSeconds{wrongTime};
  // If drop 5 is wrong at 0 s and drop 6 at 1 s, the routine of drop 5 wakes at 1.5 s, finds 6 and
  // ends. Without the test it could hide the newer message after half a second.
  if (drop != drops_) co_return;
  hideGroup(WrongObjects);
  if (lastWrong_.get() == this) lastWrong_ = Ref<DragAndAssemble>();
}

void DragAndAssemble::ReSetPosition() {
  // A local position, so the piece returns to its place relative to its parent even if the model
  // has been turned meanwhile.
  transform().localPosition = initialPosition;
  setColliderEnabled(gameObject(), true);
}

void DragAndAssemble::describe(TypeBuilder<DragAndAssemble>& t) {
  using C = DragAndAssemble;
  t.name("KV_Data.DragAndAssemble").base<Component>()
      .field<&C::hit>("hit")
          .about("result of the last raycast made by this component")
      .field<&C::playableDirectors>("playableDirectors")
          .about("the timeline jumped after a correct drop")
      .field<&C::initialPosition>("initialPosition")
          .about("local position of the piece when the component started")
      .field<&C::screenSpace>("screenSpace")
          .about("screen position of the piece when it was grabbed; its z (depth) stays fixed during the drag")
      .field<&C::offSet>("offSet")
          .about("piece position minus the grabbed pointer point, in world space")
      .field<&C::timelinetime>("timelinetime")
          .about("time from which `playableDirectors` plays after a correct drop")
      .field<&C::myTrans>("myTrans")
          .about("the piece's own transform")
      .field<&C::ray>("ray")
          .about("the last pointer ray of the per-frame step")
      .field<&C::script>("script")
          .about("set to this component when a press hits the piece; no behaviour reads it")
      .field<&C::dragIt>("dragIt")
          .about("the piece is being dragged")
      .field<&C::toggle>("toggle")
          .about("a drop is due when the pointer is released")
      .field<&C::TrueObjects>("TrueObjects")
          .about("shown after a correct drop")
      .field<&C::FalseObjects>("FalseObjects")
          .about("hidden after a correct drop")
      .field<&C::audioDragyes>("audioDragyes")
          .about("played after a correct drop")
      .field<&C::audioDragno>("audioDragno")
          .about("no behaviour plays it")
      .field<&C::volume>("volume")
          .about("volume of `audioDragyes`")
      .field<&C::pitch>("pitch")
          .about("pitch of `audioDragyes`")
      .field<&C::WrongObjects>("WrongObjects")
          .about("shown after a wrong drop (a message, a glow on the places), until wrongTime has passed or the next drop")
      .field<&C::wrongTime>("wrongTime")
          .about("how long WrongObjects stay shown after a wrong drop")
      .field<&C::playDragNo>("playDragNo")
          .about("a wrong drop also plays audioDragno")
      .field<&C::wrongDistance>("wrongDistance")
          .about("how near a place a drop must be to count as a try on it (further away the piece just goes back)")
      .op<&C::MouseDown>("MouseDown")
      .op<&C::MouseDrag>("MouseDrag")
      .op<&C::MouseDrop>("MouseDrop")
      .op<&C::VisibleObjects>("VisibleObjects")
      .op<&C::ReSetPosition>("ReSetPosition");
}

}  // namespace exhibit
