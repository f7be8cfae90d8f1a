#pragma once
#include "engine/core/component.h"

namespace exhibit {

// How far a press may move and still be a tap, for the module's UI and its
// widget event camera: a press that goes further from where it began than
// `clickThreshold` pixels (a mouse or pen) or `touchClickThreshold` (a finger,
// which wobbles more) is a drag and clicks nothing; 0 lets it go any distance.
// The scene's first one counts, read at load. A scene without one clicks
// after any movement, as the UI always did.
class UiInputSettings : public Component {
 public:
  float clickThreshold = 10.0f;
  float touchClickThreshold = 16.0f;

  static void describe(TypeBuilder<UiInputSettings>& t);
};

}  // namespace exhibit
