/*
 * Records the events that reach an object, so tests can compare them as plain strings. Each
 * probe's describe() registers its handlers as named operations, and the set of registered names
 * decides which events the object takes and which pass on to its parents. The three classes differ
 * only in that set and in how much they record. Their journal pointers are static and separate, so
 * a test has to set each one, and nothing is journaled while a pointer is null.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/pointer_event_data.h"

namespace exhibit::testing_support {

// Handles every UI event and writes "object:Event" into a shared journal.
class UiProbe : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  // Shared by all UiProbe objects and overwritten by each event, so read it right after the step
  // of interest. It is not reset between tests, and the other two probes do not write to it.
  static inline PointerEventData last;
  void note(const char* event, const PointerEventData& d) {
    // Copied even without a journal, so turning the journal off stops only the strings.
    last = d;
    if (journal) journal->push_back(gameObject().name + ":" + event);
  }
  void OnPointerEnter(const PointerEventData& d) { note("Enter", d); }
  void OnPointerExit(const PointerEventData& d) { note("Exit", d); }
  void OnPointerDown(const PointerEventData& d) { note("Down", d); }
  void OnPointerUp(const PointerEventData& d) { note("Up", d); }
  void OnPointerClick(const PointerEventData& d) { note("Click", d); }
  void OnBeginDrag(const PointerEventData& d) { note("BeginDrag", d); }
  void OnDrag(const PointerEventData& d) { note("Drag", d); }
  void OnEndDrag(const PointerEventData& d) { note("EndDrag", d); }
  void OnScroll(const PointerEventData& d) { note("Scroll", d); }
  void OnSelect(const PointerEventData& d) { note("Select", d); }
  void OnDeselect(const PointerEventData& d) { note("Deselect", d); }
  void OnSubmit(const PointerEventData& d) { note("Submit", d); }
  static void describe(TypeBuilder<UiProbe>& t) {
    t.name("test.UiProbe")
        .base<Component>()
        .op<&UiProbe::OnPointerEnter>("OnPointerEnter")
        .op<&UiProbe::OnPointerExit>("OnPointerExit")
        .op<&UiProbe::OnPointerDown>("OnPointerDown")
        .op<&UiProbe::OnPointerUp>("OnPointerUp")
        .op<&UiProbe::OnPointerClick>("OnPointerClick")
        .op<&UiProbe::OnBeginDrag>("OnBeginDrag")
        .op<&UiProbe::OnDrag>("OnDrag")
        .op<&UiProbe::OnEndDrag>("OnEndDrag")
        .op<&UiProbe::OnScroll>("OnScroll")
        .op<&UiProbe::OnSelect>("OnSelect")
        .op<&UiProbe::OnDeselect>("OnDeselect")
        .op<&UiProbe::OnSubmit>("OnSubmit");
  }
};

// Handles only pointer down and up, like a press-to-pause control.
class PressProbe : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  // Uses the same "name:Event" form as UiProbe, so events from different probes can be compared in
  // one ordered list.
  void OnPointerDown(const PointerEventData&) { if (journal) journal->push_back(gameObject().name + ":Down"); }
  void OnPointerUp(const PointerEventData&) { if (journal) journal->push_back(gameObject().name + ":Up"); }
  static void describe(TypeBuilder<PressProbe>& t) {
    // With just these two operations, events such as Click or Enter find no handler here and go up
    // to a parent that has one.
    t.name("test.PressProbe")
        .base<Component>()
        .op<&PressProbe::OnPointerDown>("OnPointerDown")
        .op<&PressProbe::OnPointerUp>("OnPointerUp");
  }
};

// Handles pointer down; its OnPointerUp is call-only, for scene data alone.
class CallOnlyProbe : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  void OnPointerDown(const PointerEventData&) { if (journal) journal->push_back(gameObject().name + ":Down"); }
  void OnPointerUp(const PointerEventData&) { if (journal) journal->push_back(gameObject().name + ":Up"); }
  static void describe(TypeBuilder<CallOnlyProbe>& t) {
    // callOnly() applies to the operation just before it, OnPointerUp; the down is still delivered
    // as an event. Keep it directly after that operation, as the order of this chain carries
    // meaning.
    t.name("test.CallOnlyProbe")
        .base<Component>()
        .op<&CallOnlyProbe::OnPointerDown>("OnPointerDown")
        .op<&CallOnlyProbe::OnPointerUp>("OnPointerUp")
        .callOnly();
  }
};

}  // namespace exhibit::testing_support
