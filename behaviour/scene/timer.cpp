/*
 * Adds a fixed step to a count on each update and shows it, rounded, in a UI text. The update
 * formats into a stack buffer and writes the text's string only when the characters differ. The
 * static flag holds back all instances together.
 */
#include "behaviour/scene/timer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ui/ui_text.h"

namespace exhibit {

size_t formatMinutes(float value, char* out, size_t size) {
  int n;
  if (std::isnan(value)) {
    n = std::snprintf(out, size, "NaNMin");
  } else if (std::isinf(value)) {
    n = std::snprintf(out, size, value > 0 ? "InfinityMin" : "-InfinityMin");
  } else {
    double whole = std::round(static_cast<double>(value));
    if (whole == 0.0) whole = 0.0;  // no "-0"
    n = std::snprintf(out, size, "%.0fMin", whole);
  }
  if (n < 0) return 0;
  // snprintf returns the length it needed, not what fitted: 10 characters into a size of 8 give 7.
  // size must be at least 1.
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

void Timer::update() {
  if (timer) return;
  timeLeft += 0.1f;
  // The count has already moved at this point, so it advances even with no text to show it.
  UiText* text = startText.get();
  if (!text) return;
  // The largest float prints 39 digits; the buffer holds any value.
  char shown[64];
  const size_t length = formatMinutes(timeLeft, shown, sizeof shown);
  // Written only when it changes (once in ten frames): no copy per frame.
  if (text->text && text->text->size() == length && text->text->compare(0, length, shown, length) == 0) return;
  if (text->text) text->text->assign(shown, length);
  else text->text.emplace(shown, length);
}

void Timer::describe(TypeBuilder<Timer>& t) {
  t.name("Timer")
      .base<Component>()
      .field<&Timer::timeLeft>("timeLeft")
          .about("the seconds left on the countdown").unit("seconds")
      .field<&Timer::startText>("startText")
          .about("the UI text that shows the countdown")
      .staticField("timer", &Timer::timer)
          .about("true while the countdown runs (static, shared by every timer)");
}

}  // namespace exhibit
