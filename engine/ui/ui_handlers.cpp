/*
 * Finds the components of an object that take a UI event and calls them. Queries go through
 * handles(), which has the type's entry filled by name lookup on first use; handlerFor walks up
 * the parents, send calls the handlers on one object, and sendUp joins the two.
 */
#include "engine/ui/ui_handlers.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

namespace exhibit {

const UiHandlerTable::Entry& UiHandlerTable::entryFor(const TypeInfo& type) const {
  const size_t index = static_cast<size_t>(type.index);
  if (index >= entries_.size()) entries_.resize(index + 1);  // first sight of a newly registered type
  Entry& e = entries_[index];
  if (!e.resolved) {
    e.resolved = true;
    for (int i = 0; i < kUiEventCount; ++i) {
      const OpInfo* op = type.findOp(kUiEventOps[i]);
      // Only operations taking event data are handlers; one of that name
      // with another argument, or marked call-only, is left to scene data.
      if (op && op->payload == &OpPayload<PointerEventData>::type() && !op->callOnly) {
        e.ops[i] = op;
        // Kept beside the operation because send() needs the owning type to get the self pointer
        // for the call.
        e.owners[i] = type.ownerOf(op);
      }
    }
  }
  return e;
}

bool UiHandlerTable::handles(const Component& component, UiEvent event) const {
  // The index test must come before entryFor, where a negative index cast to size_t would become a
  // huge one.
  if (!component.isActiveAndEnabled() || !component.type() || component.type()->index < 0) return false;
  return entryFor(*component.type()).ops[static_cast<int>(event)] != nullptr;
}

bool UiHandlerTable::objectHandles(const GameObject& object, UiEvent event) const {
  if (!object.activeInHierarchy()) return false;
  for (const auto& c : object.components())
    if (handles(*c, event)) return true;
  return false;
}

GameObject* UiHandlerTable::handlerFor(GameObject* object, UiEvent event) const {
  for (GameObject* o = object; o; o = o->parent())
    if (objectHandles(*o, event)) return o;
  return nullptr;
}

bool UiHandlerTable::send(GameObject& object, UiEvent event, const PointerEventData& data) const {
  bool any = false;
  const int slot = static_cast<int>(event);
  // By index: a handler may add components to the object.
  for (size_t i = 0; i < object.components().size(); ++i) {
    if (!object.activeInHierarchy()) break;
    Component* c = object.components()[i].get();
    if (!handles(*c, event)) continue;
    // Fetched anew for each component: a handler called earlier in the loop may have led to a new
    // type's entry, and growing entries_ moves the old ones.
    const Entry& e = entryFor(*c->type());
    void* self = e.owners[slot]->self(c);
    e.ops[slot]->invokeWith(self, &data);
    any = true;
  }
  return any;
}

GameObject* UiHandlerTable::sendUp(GameObject* object, UiEvent event, const PointerEventData& data) const {
  GameObject* target = handlerFor(object, event);
  if (target) send(*target, event, data);
  return target;
}

}  // namespace exhibit
