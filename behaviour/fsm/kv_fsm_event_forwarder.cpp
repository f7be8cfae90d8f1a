/*
 * Turns pointer callbacks and slider changes into named events for the state machine in m_Fsm.
 * Each forwarding path ends in send, and the start and end of a drag also switch the pause flag of
 * the scene's clamped orbit controller. The start hook settles which machine is used and
 * subscribes to the slider, so before it runs events get through only if scene data has already
 * set a machine. Machine and controller are both tested at the moment of use, and without one that
 * step is skipped.
 */
#include "behaviour/fsm/kv_fsm_event_forwarder.h"

#include "behaviour/view/object_orbit_clamped.h"
#include "engine/ui/ui_slider.h"

namespace exhibit {

void KVFsmEventForwarder::start() {
  // Runs before the type test below, so both kinds of object get a machine. If the object has none
  // either, the reference stays empty and send does nothing.
  if (!m_Fsm) m_Fsm = Ref<StateMachine>(gameObject().getComponent<StateMachine>());
  // The type is read here once to decide on the subscription; changing it to Slider after start
  // adds no listener.
  if (m_ObjectType != ObjectType::Slider) return;
  // Once, for the slider's lifetime: code that sets the value is heard too.
  if (UiSlider* slider = gameObject().getComponent<UiSlider>())
    slider->addListener(*this, [](Component& self, float) {
      // The cast relies on self being the component handed to addListener. The new value is
      // ignored, since the event carries only its name.
      static_cast<KVFsmEventForwarder&>(self).UpdateSliderValue();
    });
}

void KVFsmEventForwarder::send(const std::optional<std::string>& event) const {
  if (!event) return;
  if (StateMachine* machine = m_Fsm.get()) machine->sendEvent(*event);
}

// Writes a plain flag, not a count: the last write wins, so each pause needs its matching release.
// A scene without the controller is left alone.
void KVFsmEventForwarder::pauseOrbit(bool paused) {
  if (ObjectOrbitClamped* orbit = ObjectOrbitClamped::Instance(scene())) orbit->orbitPaused = paused;
}

void KVFsmEventForwarder::PointerEnter() { send(m_PointerEnter); }
void KVFsmEventForwarder::PointerExit() { send(m_PointerExit); }
void KVFsmEventForwarder::PointerDown() { send(PointerDownEventName); }
void KVFsmEventForwarder::PointerUp() { send(PointerUpEventName); }
void KVFsmEventForwarder::PointerClick() { send(PointerClickEventName); }

// The pause comes first, so whatever the machine does on the event finds the orbit already held.
// It applies even when no begin event is named.
void KVFsmEventForwarder::BeginDrag() {
  pauseOrbit(true);
  send(m_BeginPointerDrag);
}

void KVFsmEventForwarder::RZDrag() { send(m_PointerDrag); }

// Releases the orbit before sending, so a state entered through the end event can pause it again
// without being overridden here.
void KVFsmEventForwarder::EndDrag() {
  pauseOrbit(false);
  send(m_EndPointerDrag);
}

// A scroll sends the slider's event over either kind of object.
void KVFsmEventForwarder::RZScroll() { send(m_SliderValueChange); }

// Also callable from scene data, hence the type test: on a ButtonOrObject this sends nothing,
// while RZScroll sends the same event without asking.
void KVFsmEventForwarder::UpdateSliderValue() {
  if (m_ObjectType == ObjectType::Slider) send(m_SliderValueChange);
}

void KVFsmEventForwarder::describe(TypeBuilder<KVFsmEventForwarder>& t) {
  using C = KVFsmEventForwarder;
  t.name("KVFsmEventForwarder").base<Component>()
      .field<&C::m_ObjectType>("m_ObjectType")
          .about("what the object is")
      .field<&C::m_PointerEnter>("m_PointerEnter")
          .about("event name sent on pointer enter")
      .field<&C::m_PointerExit>("m_PointerExit")
          .about("event name sent on pointer exit")
      .field<&C::PointerClickEventName>("PointerClickEventName")
          .about("event name sent on pointer click")
      .field<&C::PointerDownEventName>("PointerDownEventName")
          .about("event name sent on pointer down")
      .field<&C::PointerUpEventName>("PointerUpEventName")
          .about("event name sent on pointer up")
      .field<&C::m_BeginPointerDrag>("m_BeginPointerDrag")
          .about("event name sent on begin drag")
      .field<&C::m_EndPointerDrag>("m_EndPointerDrag")
          .about("event name sent on end drag")
      .field<&C::m_PointerDrag>("m_PointerDrag")
          .about("event name sent on every drag event")
      .field<&C::m_SliderValueChange>("m_SliderValueChange")
          .about("sent when the slider's value changes (type `Slider`) and on every scroll (either type)")
      .field<&C::m_Fsm>("m_Fsm")
          .about("the machine that gets the events; when not set, the one on the same object, taken at start")
      .op<&C::PointerEnter>("PointerEnter")
      .op<&C::PointerExit>("PointerExit")
      .op<&C::PointerDown>("PointerDown")
      .op<&C::PointerUp>("PointerUp")
      .op<&C::PointerClick>("PointerClick")
      .op<&C::BeginDrag>("BeginDrag")
      .op<&C::RZDrag>("RZDrag")
      .op<&C::EndDrag>("EndDrag")
      .op<&C::RZScroll>("RZScroll")
      .op<&C::UpdateSliderValue>("UpdateSliderValue")
      .op<&C::RZSelect>("RZSelect")
      .op<&C::RZDeselect>("RZDeselect")
      .op<&C::RZSubmit>("RZSubmit")
      .op<&C::OnPointerEnter>("OnPointerEnter")
      .op<&C::OnPointerExit>("OnPointerExit")
      .op<&C::OnPointerDown>("OnPointerDown")
      .op<&C::OnPointerUp>("OnPointerUp")
      .op<&C::OnPointerClick>("OnPointerClick")
      .op<&C::OnBeginDrag>("OnBeginDrag")
      .op<&C::OnDrag>("OnDrag")
      .op<&C::OnEndDrag>("OnEndDrag")
      .op<&C::OnScroll>("OnScroll")
      .op<&C::OnSelect>("OnSelect")
      .op<&C::OnDeselect>("OnDeselect")
      .op<&C::OnSubmit>("OnSubmit");
}

}  // namespace exhibit
