#pragma once
#include "engine/core/component.h"

namespace exhibit {

// Moves its object by the screen-space drag of the fingers on the screen,
// only while their number equals `requiredFingerCount` (0 or less: any
// number). Each frame the movement of the fingers' centre (their average
// movement, a still finger counting as 0) is turned into a world
// translation at the object's depth in front of the main camera, so the
// object follows the fingers on screen.
class DragTranslate : public Component {
 public:
  int requiredFingerCount() const { return requiredFingerCount_; }
  void setRequiredFingerCount(int count) { requiredFingerCount_ = count; }

  void update() override;

  static void describe(TypeBuilder<DragTranslate>& t);

 private:
  int requiredFingerCount_ = 0;
};

}  // namespace exhibit
