#pragma once
#include <array>
#include <glm/glm.hpp>

namespace exhibit {

class Input;

// The pointers of one frame, as the UI event system and the widget event
// camera see them. In a frame with touches, each touch is a pointer (id = its
// finger id) and the pointer buttons are ignored: with pointer emulation the
// first touch also shows up as button 0, and must not be delivered twice.
// In a frame without touches, pointer buttons 0 and 1 are pointers -1 and -2
// at the pointer position.
struct FramePointer {
  int id = 0;
  int button = 0;  // 0 for touches and button 0, 1 for button 1
  bool touch = false;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  bool pressed = false;   // went down this frame
  bool held = false;      // down now (also in its pressed frame)
  bool released = false;  // went up this frame (a touch that ended)
  bool canceled = false;  // released without a click (a canceled touch)
};

class FramePointers {
 public:
  static constexpr int kCapacity = 12;  // touches beyond this are ignored
  static constexpr int kButton0 = -1;
  static constexpr int kButton1 = -2;

  void read(const Input& input);
  int count() const { return count_; }
  const FramePointer& operator[](int i) const { return pointers_[i]; }
  bool touches() const { return touches_; }
  // The touch or button pointer with this id, or null.
  const FramePointer* find(int id) const;

 private:
  std::array<FramePointer, kCapacity> pointers_{};
  int count_ = 0;
  bool touches_ = false;
};

}  // namespace exhibit
