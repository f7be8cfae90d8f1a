#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/fsm/state_machine.h"
#include "engine/ui/pointer_event_data.h"

namespace exhibit {

// KVFsmEventForwarder: turns the UI event system's pointer events on its
// object into named events of one state machine, so that authored machines
// react to taps, drags and slider moves. A drag that starts on the object
// pauses the clamped orbit controller until it ends, so dragging a control
// does not turn the model. An event name that is none is not sent; "" is
// sent as it is. Select, deselect and submit are received and ignored.
class KVFsmEventForwarder : public Component {
 public:
  enum class ObjectType { ButtonOrObject = 0, Slider = 1 };

  ObjectType m_ObjectType = ObjectType::ButtonOrObject;
  std::optional<std::string> m_PointerEnter;
  std::optional<std::string> m_PointerExit;
  std::optional<std::string> PointerClickEventName;
  std::optional<std::string> PointerDownEventName;
  std::optional<std::string> PointerUpEventName;
  std::optional<std::string> m_BeginPointerDrag;
  std::optional<std::string> m_EndPointerDrag;
  std::optional<std::string> m_PointerDrag;
  std::optional<std::string> m_SliderValueChange;
  Ref<StateMachine> m_Fsm;

  void start() override;

  // Entry points (the UI events call them; scene data may too).
  void PointerEnter();
  void PointerExit();
  void PointerDown();
  void PointerUp();
  void PointerClick();
  void BeginDrag();
  void RZDrag();
  void EndDrag();
  void RZScroll();
  void UpdateSliderValue();
  void RZSelect() {}
  void RZDeselect() {}
  void RZSubmit() {}

  // The UI event system's twelve events.
  void OnPointerEnter(const PointerEventData&) { PointerEnter(); }
  void OnPointerExit(const PointerEventData&) { PointerExit(); }
  void OnPointerDown(const PointerEventData&) { PointerDown(); }
  void OnPointerUp(const PointerEventData&) { PointerUp(); }
  void OnPointerClick(const PointerEventData&) { PointerClick(); }
  void OnBeginDrag(const PointerEventData&) { BeginDrag(); }
  void OnDrag(const PointerEventData&) { RZDrag(); }
  void OnEndDrag(const PointerEventData&) { EndDrag(); }
  void OnScroll(const PointerEventData&) { RZScroll(); }
  void OnSelect(const PointerEventData&) {}
  void OnDeselect(const PointerEventData&) {}
  void OnSubmit(const PointerEventData&) {}

  static void describe(TypeBuilder<KVFsmEventForwarder>& t);

 private:
  void send(const std::optional<std::string>& event) const;
  void pauseOrbit(bool paused);
};

template <>
struct EnumTraits<KVFsmEventForwarder::ObjectType> {
  static inline const std::vector<EnumMember> members = {{"ButtonOrObject", 0}, {"Slider", 1}};
};

}  // namespace exhibit
