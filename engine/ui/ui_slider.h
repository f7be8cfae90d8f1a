#pragma once
#include <vector>

#include "engine/core/authored_event.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace exhibit {

// A horizontal slider: `value` within [min, max]. Pressing or dragging over
// its rect sets the value from the pointer's x (min at the left edge, max at
// the right). Every change, from the pointer, from code or from a scenario
// `set`, invokes `onValueChanged` with the new value.
class UiSlider : public Component {
 public:
  float value = 0.0f;
  float min = 0.0f;
  float max = 1.0f;
  AuthoredEvent onValueChanged;

  // A listener added by code, called after the authored calls with the new
  // value, for as long as `owner` lives.
  using Listener = void (*)(Component& owner, float value);
  void addListener(Component& owner, Listener listener);

  // Clamps to [min, max] (below min gives min, otherwise above max gives
  // max; NaN gives min) and raises the event when the value changed.
  void setValue(float v);
  // The value as a fraction of [min, max] (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& data);
  void OnDrag(const PointerEventData& data);

  // Brings the value into range after scene data filled the fields,
  // without raising the event (the UI event system calls it at load).
  void syncLoaded();

  static void describe(TypeBuilder<UiSlider>& t);

 private:
  void setFromPointer(const PointerEventData& data);
  void reapply();
  float clamped(float v) const;
  float notified_ = 0.0f;  // the value last announced (or loaded)
  struct Subscription {
    Ref<Component> owner;
    Listener listener;
  };
  std::vector<Subscription> listeners_;
};

}  // namespace exhibit
