#pragma once
#include <string>
#include <string_view>

#include "engine/core/reflected.h"
#include "engine/core/type_builder.h"
#include "engine/fsm/fsm_event.h"
#include "engine/fsm/fsm_owner_default.h"
#include "engine/fsm/fsm_value.h"

namespace exhibit {

// The types an entry of a state's "actions" names by "type".
inline constexpr TypeCategory kActionCategory{"state action"};

class StateMachine;
class Scene;

// Base of every state action. A state runs its actions in order: each gets
// onEnter when the state is entered, onUpdate every frame while the state is
// active and the action has not finished, and onExit when the state is left
// (finished or not). reset() sets the defaults before scene data is applied;
// errorCheck() reports an authoring problem for `exhibit check`.
//
// An action ends by calling finish() (when every action of the state has
// finished the machine gets "FINISHED") or by sending an event to its machine.
// An event sent from inside a hook is handled as soon as the hook returns; if it
// leaves the state, the state's remaining hooks are skipped.
//
// A type registers like a component: the class declares
//   static void describe(TypeBuilder<MyAction>& t);
// and its .cpp defines it; base<FsmAction>() hands down the state-action
// category, so there is no category() call:
//   void MyAction::describe(TypeBuilder<MyAction>& t) {
//     t.name("MyAction").base<FsmAction>()
//      .field<&MyAction::target>("target").field<&MyAction::everyFrame>("everyFrame");
//   }
class FsmAction : public Reflected {
 public:
  virtual void reset() {}
  virtual void onEnter() {}
  virtual void onUpdate() {}
  virtual void onExit() {}
  // A message for the author, or "" when the action is usable as authored.
  virtual std::string errorCheck() const { return {}; }

  void finish();
  bool finished() const { return finished_; }
  // Entered and not yet exited.
  bool active() const { return entered_; }

  StateMachine& fsm() const { return *machine_; }
  GameObject& owner() const;
  Scene& scene() const;
  // The object an owner-or-specified field names (the machine's own object for "owner").
  GameObject* resolve(const FsmOwnerDefault& object) const { return object.resolve(&owner()); }
  // Sends `event` to this action's machine; none sends nothing.
  void sendEvent(const FsmEvent& event) const;
  void sendEvent(std::string_view event) const;
  // Name of the state this action belongs to.
  const std::string& stateName() const;

  static void describe(TypeBuilder<FsmAction>& t);

 private:
  friend class StateMachine;
  StateMachine* machine_ = nullptr;
  int state_ = -1;
  bool entered_ = false;
  bool finished_ = false;
};

}  // namespace exhibit
