/*
 * Turns each frame's pointers into press, release and click messages for the objects under them.
 * onPhase first ends presses whose pointer has gone, then walks the current pointers, calling
 * press or release; both use hitAt to find the object. A press lives in a slot of presses_ from
 * press to release, keeping its object, its starting point and whether it became a drag.
 */
#include "engine/widgets/event_camera_service.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/ui_event_system.h"
#include "engine/widgets/event_camera.h"
#include "engine/widgets/label_layout.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast.h"
#include "engine/ui/physics_raycaster.h"

namespace exhibit {

namespace {
const std::string kOnPress = "OnPress";
const std::string kOnClick = "OnClick";
}  // namespace

GameObject* EventCameraService::hitAt(Scene& scene, glm::vec2 point) const {
  LabelPlacer* labels = scene.service<LabelPlacer>();
  if (!labels || !labels->active()) return firstCameraHit<EventCamera>(scene, point);
  // Legible labels are hit where they are drawn and nowhere else.
  if (GameObject* label = labels->labelAt(scene, point)) return label;
  // labelAt above has just refreshed the label placements that placedFor reads below, so it must
  // run before this loop.
  for (Component* c : scene.componentsOf<EventCamera>()) {
    if (!c->isActiveAndEnabled()) continue;
    const Camera* camera = static_cast<EventCamera*>(c)->camera();
    if (!camera || !camera->isActiveAndEnabled()) continue;
    // Clears the ignored layer's bit from the culling mask: with layer 2, a mask of 7 becomes 3.
    const LayerMask mask{camera->cullingMask.value & ~(1 << kIgnoreRaycastLayer)};
    // The ray starts at the near plane, so its length is the difference: near 1 and far 100 give
    // 99. A far plane at or before the near one gives 0.
    const float range = camera->farClip - camera->nearClip;
    raycastAll(scene, camera->screenPointToRay(point), hits_, range > 0.0f ? range : 0.0f, mask);
    for (const RaycastHit& hit : hits_) {
      const Collider* collider = hit.collider.get();
      if (!collider) continue;
      GameObject& object = collider->gameObject();
      if (labels->placedFor(object)) continue;
      return &object;
    }
  }
  return nullptr;
}

GameObject* EventCameraService::pressed(int pointerId) const {
  for (const Press& p : presses_)
    if (p.inUse && p.id == pointerId) return p.object.get();
  return nullptr;
}

EventCameraService::Press* EventCameraService::find(int id) {
  for (Press& p : presses_)
    if (p.inUse && p.id == id) return &p;
  return nullptr;
}

void EventCameraService::press(Scene& scene, const FramePointer& p) {
  Press* slot = nullptr;
  for (Press& candidate : presses_)
    if (!candidate.inUse) {
      slot = &candidate;
      break;
    }
  // With every slot taken the press is dropped, and its release finds no slot and sends nothing.
  if (!slot) return;
  const UiEventSystem* ui = scene.service<UiEventSystem>();
  GameObject* hit = ui && ui->pointerOverUi(scene, p.id, p.position) ? nullptr : hitAt(scene, p.position);
  slot->inUse = true;
  slot->id = p.id;
  slot->touch = p.touch;
  slot->moved = false;
  slot->at = p.position;
  // A press over the UI or over nothing still takes a slot, with a null object; its release then
  // frees the slot without a message.
  slot->object = hit;
  if (hit) scene.sendMessage(*hit, kOnPress, true);
}

void EventCameraService::release(Scene& scene, Press& press, const FramePointer* p) {
  // The slot is emptied before any message goes out, so a handler that calls pressed() no longer
  // finds this press.
  press.inUse = false;
  GameObject* object = press.object.get();
  press.object = nullptr;
  if (!object) return;
  scene.sendMessage(*object, kOnPress, false);
  if (!p || p->canceled || press.moved) return;  // a vanished or canceled touch, or a drag, is no click
  const UiEventSystem* ui = scene.service<UiEventSystem>();
  if (ui && ui->pointerOverUi(scene, p->id, p->position)) return;
  // The object is looked up afresh at the release point, after the "OnPress" false message has
  // been sent.
  if (hitAt(scene, p->position) == object) scene.sendMessage(*object, kOnClick);
}

void EventCameraService::onPhase(FramePhase phase, Scene& scene) {
  if (phase != FramePhase::PointerEvents) return;
  const Input* input = scene.service<Input>();
  if (!input) return;
  pointers_.read(*input);

  // Presses whose pointer is gone (a touch that vanished, or a button press
  // when touches took over) end without a click.
  for (Press& p : presses_) {
    if (!p.inUse) continue;
    const FramePointer* now = pointers_.find(p.id);
    if (!now) release(scene, p, nullptr);
  }
  // Runs after the loop above, so slots freed by vanished pointers can take this frame's new
  // presses.
  for (int i = 0; i < pointers_.count(); ++i) {
    const FramePointer& p = pointers_[i];
    if (p.button != 0) continue;
    Press* existing = find(p.id);
    // Once set, `moved` stays set: dragging back to the start does not bring the click back. A new
    // press is skipped, since its position belongs to the next press.
    if (existing && !existing->moved && !p.pressed)
      if (const UiEventSystem* ui = scene.service<UiEventSystem>())
        existing->moved = ui->pastClickThreshold(existing->touch, existing->at, p.position);
    if (p.pressed) {
      // A second press of the same id ends the first without a click, so one id never holds two
      // slots.
      if (existing) release(scene, *existing, nullptr);
      press(scene, p);
    } else if (existing && (p.released || !p.held)) {
      release(scene, *existing, &p);
    }
  }
}

}  // namespace exhibit
