#pragma once
#include <array>
#include <string_view>

namespace exhibit {

// The events the UI event system delivers. A component handles one by having
// an operation of that name taking PointerEventData (not marked call-only; see
// pointer_event_data.h).
enum class UiEvent {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll,
  Select,
  Deselect,
  Submit,
};

inline constexpr int kUiEventCount = 12;

inline constexpr std::array<std::string_view, kUiEventCount> kUiEventOps = {
    "OnPointerEnter", "OnPointerExit", "OnPointerDown", "OnPointerUp", "OnPointerClick", "OnBeginDrag",
    "OnDrag",         "OnEndDrag",     "OnScroll",      "OnSelect",    "OnDeselect",     "OnSubmit",
};

inline constexpr std::string_view uiEventOp(UiEvent e) { return kUiEventOps[static_cast<int>(e)]; }

}  // namespace exhibit
