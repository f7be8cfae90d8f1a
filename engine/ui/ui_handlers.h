#pragma once
#include <array>
#include <vector>

#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_events.h"

namespace exhibit {

class Component;
class GameObject;
struct OpInfo;
struct TypeInfo;

// Which UI event operations each registered type has, resolved by name once
// per type (on first use) and then looked up by the type's index.
class UiHandlerTable {
 public:
  bool handles(const Component& component, UiEvent event) const;
  // True if an enabled component of `object` handles `event`.
  bool objectHandles(const GameObject& object, UiEvent event) const;
  // `object` or its nearest ancestor with an enabled handler of `event`.
  GameObject* handlerFor(GameObject* object, UiEvent event) const;
  // Calls the handler on every enabled component of `object` that has one;
  // returns whether any did. An object that is not active in the hierarchy
  // (or becomes inactive on the way) receives nothing more.
  bool send(GameObject& object, UiEvent event, const PointerEventData& data) const;
  // Sends to the handler found by walking up from `object`; returns it.
  GameObject* sendUp(GameObject* object, UiEvent event, const PointerEventData& data) const;

 private:
  struct Entry {
    bool resolved = false;
    std::array<const OpInfo*, kUiEventCount> ops{};
    std::array<const TypeInfo*, kUiEventCount> owners{};
  };
  const Entry& entryFor(const TypeInfo& type) const;
  mutable std::vector<Entry> entries_;
};

}  // namespace exhibit
