/*
 * Rebuilds the list of pointers from the input state, from touches if there are any and otherwise
 * from the two mouse buttons, and looks pointers up by id. read() has to run each frame before the
 * list is used.
 */
#include "engine/ui/frame_pointers.h"

#include "engine/input/input.h"

namespace exhibit {

void FramePointers::read(const Input& input) {
  count_ = 0;
  touches_ = input.touchCount() > 0;
  if (touches_) {
    for (const Touch& t : input.touches()) {
      if (count_ == kCapacity) break;
      FramePointer& p = pointers_[count_++];
      // Slots are reused between frames, so fields not set below, such as button, must go back to
      // their defaults.
      p = FramePointer{};
      p.id = t.fingerId;
      p.touch = true;
      p.position = t.position;
      p.delta = t.deltaPosition;
      p.pressed = t.phase == TouchPhase::Began;
      p.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      p.canceled = t.phase == TouchPhase::Canceled;
      // A touch that ends is still listed for this frame, released but not held.
      p.held = !p.released;
    }
    return;
  }
  for (int button = 0; button < 2; ++button) {
    FramePointer& p = pointers_[count_++];
    p = FramePointer{};
    p.id = button == 0 ? kButton0 : kButton1;
    p.button = button;
    p.position = input.mousePosition();
    p.delta = input.mouseDelta();
    p.pressed = input.getMouseButtonDown(button);
    p.held = input.getMouseButton(button);
    p.released = input.getMouseButtonUp(button);
  }
}

const FramePointer* FramePointers::find(int id) const {
  for (int i = 0; i < count_; ++i)
    if (pointers_[i].id == id) return &pointers_[i];
  return nullptr;
}

}  // namespace exhibit
