#pragma once
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class UiText;

// Timer: a running count shown in a UI text. Every frame while it is
// enabled and the process-wide `timer` flag is false, `timeLeft` grows by
// 0.1 (per frame, whatever the frame's length) and `startText` shows it
// rounded to a whole number followed by "Min": "3Min" on the first frame,
// "4Min" ten frames later.
class Timer : public Component {
 public:
  float timeLeft = 3.0f;
  Ref<UiText> startText;
  // While true every Timer stands still. Outlives a reload of the scene.
  static inline bool timer = false;

  void update() override;

  static void describe(TypeBuilder<Timer>& t);
};

// `value` rounded to a whole number (halves away from zero, no decimals, no
// "-0") followed by "Min", into `out`; returns the length written. "NaN" and
// "Infinity" / "-Infinity" stand for what has no whole number.
size_t formatMinutes(float value, char* out, size_t size);

}  // namespace exhibit
