#pragma once
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Input;

// SmoothRotation: turns its object by a fixed `angle` per press of the
// "Horizontal" (about world Y) or "Vertical" (about world X) axis, in steps of
// angle x fixed time step per frame. A turn runs to its end once started and
// no other starts meanwhile; the horizontal axis wins when both start at once.
class SmoothRotation : public Component {
 public:
  float angle = 0.0f;
  float tempAngle = 0.0f;
  bool horizontalFlag = false;
  bool verticalFlag = false;
  bool isRotating = false;
  int Direction = 0;

  void start() override;
  void update() override;

  void CheckForHorizontalInput();
  void CheckForVerticalInput();
  void HorizontalRotation();
  void VerticalRotation();

  static void describe(TypeBuilder<SmoothRotation>& t);

 private:
  float axis(int which) const;
  // One step of the running turn about a world axis; true when it has ended.
  bool turnStep(float x, float y);

  const Input* input_ = nullptr;
};

}  // namespace exhibit
