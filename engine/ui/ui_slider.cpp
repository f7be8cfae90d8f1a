/*
 * Turns pointer positions and writes from code or scenarios into a value within the slider's
 * range. The pointer handlers pass a fraction to setNormalizedValue, which goes through setValue
 * to reapply, where changes are announced. syncLoaded bypasses reapply, and notified_ is what both
 * use to tell a real change from a repeat.
 */
#include "engine/ui/ui_slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/ui_rect.h"

namespace exhibit {

float UiSlider::clamped(float v) const {
  // NaN fails both comparisons below, so without this test it would be returned unchanged.
  if (std::isnan(v)) return min;
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

void UiSlider::setValue(float v) {
  value = clamped(v);
  reapply();
}

// Announces `value` if it differs from what was last announced. Runs after
// every write, so a scenario `set` of the field behaves like setValue.
void UiSlider::reapply() {
  value = clamped(value);
  if (value == notified_) return;
  // Recorded before the calls go out: a handler that sets the same value again returns at the test
  // above instead of recursing.
  notified_ = value;
  onValueChanged.invoke(value);
  // A copy, so that a listener changing `value` does not alter what the listeners after it receive
  // in this loop.
  const float announced = value;
  // By index: a listener may add another.
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (Component* owner = listeners_[i].owner.get()) listeners_[i].listener(*owner, announced);
}

void UiSlider::addListener(Component& owner, Listener listener) {
  if (listener) listeners_.push_back({Ref<Component>(&owner), listener});
}

void UiSlider::syncLoaded() {
  value = clamped(value);
  notified_ = value;
}

float UiSlider::normalizedValue() const {
  // Written as a negation so that a NaN bound also gives 0, as an empty or inverted range does,
  // and the division is never by zero.
  if (!(max > min)) return 0.0f;
  return (value - min) / (max - min);
}

void UiSlider::setNormalizedValue(float t) {
  if (std::isnan(t)) return;
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  setValue(min + (max - min) * t);
}

void UiSlider::setFromPointer(const PointerEventData& data) {
  const UiRect* rect = gameObject().getComponent<UiRect>();
  if (!rect) return;  // no rect of its own: nothing to measure the pointer against
  const ScreenRect r = rect->screenRect();
  const float width = r.max.x - r.min.x;
  if (!(width > 0.0f)) return;
  // With a rect from x 100 to 300, a pointer at 150 gives 0.25, which is 2.5 in a range of 0 to
  // 10; a drag past either edge is held at that end.
  setNormalizedValue((data.position.x - r.min.x) / width);
}

void UiSlider::OnPointerDown(const PointerEventData& data) { setFromPointer(data); }

void UiSlider::OnDrag(const PointerEventData& data) { setFromPointer(data); }

void UiSlider::describe(TypeBuilder<UiSlider>& t) {
  t.name("engine.UiSlider")
      .base<Component>()
      .field<&UiSlider::value>("value", [](UiSlider* s) { s->reapply(); })
          .about("the current value, between min and max; setting it raises onValueChanged")
      .field<&UiSlider::min>("min", [](UiSlider* s) { s->reapply(); })
          .about("the smallest value")
      .field<&UiSlider::max>("max", [](UiSlider* s) { s->reapply(); })
          .about("the largest value")
      .field<&UiSlider::onValueChanged>("onValueChanged")
          .about("the calls made when the value changes, with the new value")
      .op<&UiSlider::setValue>("SetValue")
      .op<&UiSlider::OnPointerDown>("OnPointerDown")
      .op<&UiSlider::OnDrag>("OnDrag");
}

}  // namespace exhibit
