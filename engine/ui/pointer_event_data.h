#pragma once
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace exhibit {

class GameObject;

// What the UI event system tells a handler about one pointer event. Operations
// that scene data calls with event data get an empty one.
struct PointerEventData {
  int pointerId = -1;        // touch id, or -1 / -2 for pointer buttons 0 / 1
  int button = 0;            // 0 primary, 1 secondary
  glm::vec2 position{0.0f};  // screen pixels
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  glm::vec2 scrollDelta{0.0f};
  bool dragging = false;
  Ref<GameObject> pointerEnter;    // object under the pointer
  Ref<GameObject> pointerPress;    // object that received the down event
  Ref<GameObject> pointerDrag;     // object that received begin drag
  Ref<GameObject> pointerCurrentRaycast;
  int clickCount = 0;
};

// A component handles a UI event by an operation of the event's name
// (OnPointerDown, ...) taking `const PointerEventData&`, declared with
// `t.op<&C::OnPointerDown>("OnPointerDown")`: the event system delivers it the
// event's data, and scene data may call it by name with empty data.
template <>
struct OpPayload<PointerEventData> {
  static const OpPayloadType& type() {
    static constexpr OpPayloadType kEventData{"event data"};
    return kEventData;
  }
};

}  // namespace exhibit
