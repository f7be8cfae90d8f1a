#pragma once
#include <vector>

#include "engine/core/authored_event.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace exhibit {

// A clickable UI element: a click on it (or a submit while it is selected)
// invokes `onClick`, as authored in scene data.
class UiButton : public Component {
 public:
  AuthoredEvent onClick;
  // The button switches the module's view: its click makes it the current
  // view (UiLayout::view), which the web player keeps across a reload.
  bool view = false;

  // A listener added by code, called after the authored calls, for as long
  // as `owner` lives.
  using Listener = void (*)(Component& owner);
  void addListener(Component& owner, Listener listener);
  // Runs the authored calls, then the listeners.
  void click();

  void OnPointerClick(const PointerEventData& data);
  void OnSubmit(const PointerEventData& data);

  static void describe(TypeBuilder<UiButton>& t);

 private:
  struct Subscription {
    Ref<Component> owner;
    Listener listener;
  };
  std::vector<Subscription> listeners_;
};

}  // namespace exhibit
