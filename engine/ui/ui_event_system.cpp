/*
 * Turns the frame's pointers into UI events in the PointerEvents phase. Each pointer has a record
 * in `records_`, with its id at the same index in `ids_`, that carries its press, drag and hover
 * state from frame to frame. `process` finds the object under the pointer, then drives
 * `moveHover`, `press` and `release`, which send events through `handlers_`. Vanished touches are
 * ended first, then current pointers are processed, and wheel and submit come last.
 */
#include "engine/ui/ui_event_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_settings.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"

namespace exhibit {

namespace {

// Platforms without a mouse have no hover: pointer -1 enters at its press
// and exits at its release, like a touch.
bool platformHasHover(RuntimePlatform platform) {
  return platform != RuntimePlatform::Android && platform != RuntimePlatform::IPhonePlayer;
}

// One enabled image or text with `raycastTarget` is enough: an image that has it off does not stop
// a text on the same object from catching the pointer.
bool isRaycastTarget(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    const TypeInfo* type = c->type();
    if (type->isA(TypeOf<UiImage>::info)) {
      if (static_cast<const UiImage*>(c.get())->raycastTarget) return true;
    } else if (type->isA(TypeOf<UiText>::info)) {
      if (static_cast<const UiText*>(c.get())->raycastTarget) return true;
    }
  }
  return false;
}

}  // namespace

GameObject* UiEventSystem::elementAt(const Scene& scene, glm::vec2 point) const {
  if (!TypeOf<UiRect>::info) return nullptr;
  GameObject* best = nullptr;
  // Starting at -1 lets an object of order 0 win. With hits of order 4, 9 and 7 the result is the
  // one of order 9.
  int bestOrder = -1;
  for (Component* c : scene.componentsOf<UiRect>()) {
    GameObject& o = c->gameObject();
    if (!o.activeInHierarchy()) continue;
    if (!static_cast<UiRect*>(c)->contains(point) || !isRaycastTarget(o)) continue;
    const int order = scene.orderOf(o);
    if (order > bestOrder) {
      bestOrder = order;
      best = &o;
    }
  }
  return best;
}

GameObject* UiEventSystem::objectAt(const Scene& scene, glm::vec2 point) const {
  GameObject* element = elementAt(scene, point);
  return element ? element : firstCameraHit<PhysicsRaycaster>(scene, point);
}

bool UiEventSystem::pointerOverUi(const Scene& scene, int pointerId, glm::vec2 at) const {
  // The stored answers count only while `frame_` is the current frame; a caller that runs before
  // this frame's pointer phase gets a new search instead.
  if (frame_ == scene.time().frameCount)
    for (int i = 0; i < frameHitCount_; ++i)
      if (frameHits_[i].id == pointerId) return frameHits_[i].overUi;
  return elementAt(scene, at) != nullptr;
}

GameObject* UiEventSystem::hovered(int pointerId) const {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].inUse && ids_[i] == pointerId) return records_[i].hovered.get();
  return nullptr;
}

// Returns null when the id has no record and `create` is false, or when all records are in use.
UiEventSystem::PointerRecord* UiEventSystem::recordFor(int id, bool create) {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].inUse && ids_[i] == id) return &records_[i];
  if (!create) return nullptr;
  for (size_t i = 0; i < records_.size(); ++i)
    if (!records_[i].inUse) {
      // A reused slot still holds the last pointer's hover, targets and press flags, so it is
      // reset before the new id takes it.
      records_[i] = PointerRecord{};
      records_[i].inUse = true;
      ids_[i] = id;
      return &records_[i];
    }
  return nullptr;
}

void UiEventSystem::setSelected(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Stored before the events go out, so that a handler reading `selected()` sees the new selection
  // and one that selects the same object again returns early.
  selected_ = object;
  if (old) handlers_.send(*old, UiEvent::Deselect, selectionData_);
  if (object) handlers_.send(*object, UiEvent::Select, selectionData_);
}

void UiEventSystem::moveHover(PointerRecord& r, GameObject* hit) {
  GameObject* old = r.hovered.get();
  if (old == hit) return;
  // Enter and exit go to every object between the hit and the nearest
  // ancestor the old and new hits share: an object is "entered" while the
  // pointer is over it or any of its children.
  GameObject* common = nullptr;
  // Moving from one button to its sibling in a panel makes the panel common: the first button
  // exits, the second enters and the panel hears nothing. Moving from a button to the panel itself
  // sends only the button's exit. With either end null nothing is shared, so the whole chain up to
  // the root is told.
  if (old && hit)
    for (GameObject* a = hit; a; a = a->parent())
      if (a == old || old->isChildOf(a)) {
        common = a;
        break;
      }
  r.hovered = hit;
  r.data.pointerEnter = hit;
  for (GameObject* o = old; o && o != common; o = o->parent()) handlers_.send(*o, UiEvent::PointerExit, r.data);
  for (GameObject* o = hit; o && o != common; o = o->parent()) handlers_.send(*o, UiEvent::PointerEnter, r.data);
}

// Starts a press: selection moves first, then the down event goes out, and the click and drag
// targets are remembered for the later frames. With a null `hit` the selection is cleared.
void UiEventSystem::press(PointerRecord& r, GameObject* hit) {
  r.pressed = true;
  r.dragging = false;
  r.eligibleForClick = true;
  r.data.pressPosition = r.data.position;
  r.data.delta = glm::vec2(0.0f);
  r.data.dragging = false;
  r.data.clickCount = 0;

  // Selection follows the pressed element: the nearest object that handles
  // select, deselect or submit; a press on anything else clears it.
  GameObject* selectable = nullptr;
  for (GameObject* o = hit; o && !selectable; o = o->parent())
    if (handlers_.objectHandles(*o, UiEvent::Select) || handlers_.objectHandles(*o, UiEvent::Deselect) ||
        handlers_.objectHandles(*o, UiEvent::Submit))
      selectable = o;
  // `setSelected` sends `selectionData_`, so it must hold this press's data before the call.
  selectionData_ = r.data;
  setSelected(selectable);

  // Looked up before the down event is sent, because a down handler may disable or change the
  // objects the search depends on.
  GameObject* clickTarget = handlers_.handlerFor(hit, UiEvent::PointerClick);
  GameObject* pressTarget = handlers_.sendUp(hit, UiEvent::PointerDown, r.data);
  r.clickTarget = clickTarget;
  // Without a down handler the click handler counts as pressed, so it still gets the up event in
  // `release`.
  r.data.pointerPress = pressTarget ? pressTarget : clickTarget;

  GameObject* dragTarget = nullptr;
  for (GameObject* o = hit; o && !dragTarget; o = o->parent())
    if (handlers_.objectHandles(*o, UiEvent::Drag) || handlers_.objectHandles(*o, UiEvent::BeginDrag) ||
        handlers_.objectHandles(*o, UiEvent::EndDrag))
      dragTarget = o;
  r.data.pointerDrag = dragTarget;
}

// Ends a press in the order up, click, end drag. A canceled release still sends up and end drag,
// but no click.
void UiEventSystem::release(PointerRecord& r, GameObject* hit, bool canceled) {
  if (GameObject* pressed = r.data.pointerPress.get()) handlers_.send(*pressed, UiEvent::PointerUp, r.data);
  if (!canceled && r.eligibleForClick) {
    GameObject* clickTarget = r.clickTarget.get();
    // The handlers are compared, not the raw hits: a press on a button's label released over its
    // icon still clicks the button, while a release over another button clicks neither.
    if (clickTarget && handlers_.handlerFor(hit, UiEvent::PointerClick) == clickTarget) {
      r.data.clickCount = 1;
      handlers_.send(*clickTarget, UiEvent::PointerClick, r.data);
    }
  }
  if (r.dragging)
    if (GameObject* dragged = r.data.pointerDrag.get()) handlers_.send(*dragged, UiEvent::EndDrag, r.data);
  // The press state is cleared after the events, since their data still has to name the pressed
  // and dragged objects.
  r.pressed = false;
  r.dragging = false;
  r.eligibleForClick = false;
  r.data.dragging = false;
  r.data.pointerPress = nullptr;
  r.data.pointerDrag = nullptr;
  r.clickTarget = nullptr;
}

void UiEventSystem::process(Scene& scene, PointerRecord& r, const FramePointer& p, bool hover) {
  GameObject* hit = elementAt(scene, p.position);
  // Recorded before this pointer's handlers run and before the physics fallback below, so that a
  // 3D object never counts as UI.
  if (frameHitCount_ < static_cast<int>(frameHits_.size())) frameHits_[frameHitCount_++] = {p.id, hit != nullptr};
  if (!hit) hit = firstCameraHit<PhysicsRaycaster>(scene, p.position);
  // Pointer buttons share one cursor, so only button 0 moves the hover; otherwise one movement
  // would send enter and exit once per button.
  const bool trackHover = p.touch || p.id == FramePointers::kButton0;
  r.touch = p.touch;
  r.data.pointerId = p.id;
  r.data.button = p.button;
  // Needs the previous position, so it must come before `position` is overwritten.
  r.data.delta = r.pressed ? p.position - r.data.position : glm::vec2(0.0f);
  r.data.position = p.position;
  r.data.scrollDelta = glm::vec2(0.0f);
  r.data.pointerCurrentRaycast = hit;

  if (p.pressed) {
    if (r.pressed) release(r, nullptr, true);  // a press we never saw end
    if (trackHover) moveHover(r, hit);
    press(r, hit);
    return;
  }
  if (!r.pressed) {
    if (trackHover && hover) moveHover(r, hit);
    return;
  }
  if (trackHover) moveHover(r, hit);
  // A press that went too far is a drag, not a tap, whatever handles it.
  if (r.eligibleForClick && pastClickThreshold(r.touch, r.data.pressPosition, r.data.position)) r.eligibleForClick = false;
  if (GameObject* dragTarget = r.data.pointerDrag.get()) {
    const glm::vec2 moved = r.data.position - r.data.pressPosition;
    // Squared lengths save a root: with a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
    // and starts the drag.
    if (!r.dragging && glm::dot(moved, moved) >= dragThreshold * dragThreshold) {
      // A drag is not a click: the press keeps its up event but no click follows.
      r.dragging = true;
      r.data.dragging = true;
      r.eligibleForClick = false;
      handlers_.send(*dragTarget, UiEvent::BeginDrag, r.data);
    }
    // The target is read again because the BeginDrag handler may have destroyed it. The first Drag
    // can follow BeginDrag in the same frame; a pointer that stands still sends none.
    if (r.dragging && r.data.delta != glm::vec2(0.0f) && r.data.pointerDrag.get())
      handlers_.send(*r.data.pointerDrag.get(), UiEvent::Drag, r.data);
  }
  // `!p.held` also ends a press whose release was not reported in a frame this record processed.
  if (p.released || !p.held) {
    release(r, hit, p.canceled);
    // A finger, or a pointer without hover, is over nothing once lifted; a mouse keeps its hover
    // after the release.
    if (trackHover && (!hover || p.touch)) moveHover(r, nullptr);
  }
}

// Uses event data of its own, so a scroll leaves the pointer records and any drag under way
// untouched.
void UiEventSystem::scroll(Scene& scene, float wheel, glm::vec2 at) {
  PointerEventData data;
  data.pointerId = FramePointers::kButton0;
  data.position = at;
  data.scrollDelta = glm::vec2(0.0f, wheel);
  GameObject* hit = objectAt(scene, at);
  data.pointerEnter = hit;
  data.pointerCurrentRaycast = hit;
  handlers_.sendUp(hit, UiEvent::Scroll, data);
}

// Goes to the selected object or its nearest ancestor that handles submit, wherever the pointer
// is; `at` is only passed on in the data.
void UiEventSystem::submit(glm::vec2 at) {
  GameObject* target = selected_.get();
  if (!target) return;
  if (!target->activeInHierarchy()) {
    selected_ = nullptr;  // an inactive selection cannot be submitted or told it lost the selection
    return;
  }
  PointerEventData data;
  data.pointerId = FramePointers::kButton0;
  data.position = at;
  handlers_.sendUp(target, UiEvent::Submit, data);
}

bool UiEventSystem::pastClickThreshold(bool touch, glm::vec2 from, glm::vec2 to) const {
  const float limit = clickThresholdFor(touch);
  const glm::vec2 moved = to - from;
  // The limit itself still clicks: with a limit of 10, a move of (6, 8) is not past it, but (6, 9)
  // is, as 117 > 100.
  return limit > 0.0f && glm::dot(moved, moved) > limit * limit;
}

void UiEventSystem::onLoaded(Scene& scene) {
  if (TypeOf<UiInputSettings>::info)
    for (Component* c : scene.componentsOf<UiInputSettings>()) {
      const auto* settings = static_cast<const UiInputSettings*>(c);
      // NaN, infinite and negative settings become 0, which means no limit.
      const auto usable = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
      clickThreshold = usable(settings->clickThreshold);
      touchClickThreshold = usable(settings->touchClickThreshold);
      break;
    }
  if (!TypeOf<UiSlider>::info) return;
  for (Component* c : scene.componentsOf<UiSlider>()) static_cast<UiSlider*>(c)->syncLoaded();
}

void UiEventSystem::onPhase(FramePhase phase, Scene& scene) {
  if (phase != FramePhase::PointerEvents) return;
  const Input* input = scene.service<Input>();
  if (!input) return;
  pointers_.read(*input);
  // The frame number and the emptied hit list belong together: `pointerOverUi` trusts the list as
  // soon as the number matches.
  frame_ = scene.time().frameCount;
  frameHitCount_ = 0;
  const bool hover = platformHasHover(input->platform());

  // A touch that vanished without an ended phase is released without a click.
  for (size_t i = 0; i < records_.size(); ++i) {
    PointerRecord& r = records_[i];
    // Only touch records are dropped here; the records of pointer buttons stay in use between
    // presses.
    if (!r.inUse || !r.touch || pointers_.find(ids_[i])) continue;
    if (r.pressed) release(r, nullptr, true);
    moveHover(r, nullptr);
    r.inUse = false;
  }

  for (int i = 0; i < pointers_.count(); ++i) {
    const FramePointer& p = pointers_[i];
    PointerRecord* r = recordFor(p.id, true);
    if (!r) continue;  // more pointers than records
    process(scene, *r, p, hover);
    // Freed at the release, so a later finger with the same id starts from a blank record.
    if (p.touch && p.released) r->inUse = false;
  }

  // Wheel and submit follow the pointers, so a submit in the same frame as a press reaches the
  // selection that press made.
  const float wheel = input->axis(InputAxis::MouseScrollWheel);
  if (wheel != 0.0f) scroll(scene, wheel, input->mousePosition());
  if (input->fire1Down()) submit(input->mousePosition());
}

}  // namespace exhibit
