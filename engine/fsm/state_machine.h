#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/fsm/fsm_action.h"
#include "engine/fsm/fsm_variable.h"

namespace exhibit {

class FsmDefinitionReader;
class FsmWorkBudget;

// A visual state machine (engine.StateMachine): named, with typed variables,
// states that run ordered actions and leave by event transitions, and global
// transitions that apply in every state. It enters its start state in its
// start hook and runs its actions' updates in the ordinary update phase.
//
// Events act at once: when sendEvent returns, the transition has happened
// (exit hooks of the old state, enter hooks of the new). An event sent while
// the machine is inside one of its actions' hooks waits until that hook
// returns. An event with no transition from the active state and no global
// transition is ignored, as is every event before the machine has started and
// while its component is disabled or its object inactive. A hook that stops
// its own machine that way lets the running entry or update pass end, but the
// machine takes no transition after it: queued events are dropped and a
// FINISHED due is delivered in its first update once it runs again.
class StateMachine : public Component {
 public:
  // More transitions than this in one go (one send, one update, the start)
  // is taken as an event loop: the machine stops there and logs an error.
  // All machines together share a budget of work per frame (FsmWorkBudget).
  static constexpr int kMaxTransitions = 1000;

  std::string name = "FSM";

  // Events.
  void sendEvent(std::string_view event);
  void SendEvent(std::string event) { sendEvent(event); }

  // States.
  bool started() const { return started_; }
  int activeState() const { return current_; }
  // Null before the machine has entered a state.
  const std::string* activeStateName() const;
  int stateCount() const { return static_cast<int>(states_.size()); }
  const std::string& stateName(int state) const { return states_[state]->name; }
  int findState(std::string_view name) const;
  const std::vector<std::unique_ptr<FsmAction>>& actions(int state) const { return states_[state]->actions; }
  int startState() const { return start_; }
  // The state `event` would enter now (the active state's transition, else a
  // global one), or -1; nothing is sent.
  int stateFor(std::string_view event) const;

  // Variables, in authored order.
  const std::vector<FsmVariable>& variables() const { return variables_; }
  int variableIndex(std::string_view name) const;
  FsmVariable* findVariable(std::string_view name);
  // Every variable's scene-file form, by name.
  Json variablesJson() const;

  // Building, for the scene loader and for code: all of it before the start.
  // addVariable returns the new index, or -1 when the name is taken.
  int addVariable(FsmVariable variable);
  int addState(std::string name);
  // Adds `action` at the end of `state`'s list, ready for reset() and its fields.
  FsmAction& addAction(int state, std::unique_ptr<FsmAction> action);
  template <class A>
  A& addAction(int state) {
    auto action = std::make_unique<A>();
    action->setType(TypeOf<A>::info);
    A& a = static_cast<A&>(addAction(state, std::move(action)));
    a.reset();
    return a;
  }
  void addTransition(int state, std::string_view event, int target);
  void addGlobalTransition(std::string_view event, int target);
  void setStartState(int state) { start_ = state; }

  void start() override;
  void update() override;

  // The scene's per-frame budget of state-machine work (null in a scene
  // without the service), looked up once.
  FsmWorkBudget* workBudget();

  static void describe(TypeBuilder<StateMachine>& t);

 private:
  friend class FsmAction;
  friend class FsmDefinitionReader;
  struct Transition {
    int event;
    int target;
  };
  struct State {
    std::string name;
    std::vector<std::unique_ptr<FsmAction>> actions;
    std::vector<Transition> transitions;
  };
  struct PendingEvent {
    int event;
    unsigned entry;  // entrySerial_ when it was sent
  };

  int eventId(std::string_view event) const;
  int internEvent(std::string_view event);
  int transitionFor(int event) const;
  // Takes queued events in order until one has a transition; with
  // `thisEntryOnly`, only those sent since the active state was entered.
  int takeTransition(bool thisEntryOnly);
  // Moves to `target` and on through the transitions its entry raises.
  void run(int target);
  // Leaves the active state and enters `target`; returns the target of an
  // event its enter hooks sent, or -1.
  int enter(int target);
  void actionFinished() { --unfinished_; }
  Json statesJson() const;
  Json globalTransitionsJson() const;

  std::vector<FsmVariable> variables_;
  std::vector<std::unique_ptr<State>> states_;
  std::vector<Transition> globalTransitions_;
  std::map<std::string, int, std::less<>> eventIds_;
  int finishedEvent_ = -1;
  int start_ = -1;
  bool definitionRead_ = false;

  int current_ = -1;
  unsigned entrySerial_ = 0;
  int unfinished_ = 0;
  bool finishedSent_ = false;
  bool started_ = false;
  bool exiting_ = false;
  int busy_ = 0;
  std::vector<PendingEvent> pending_;
  FsmWorkBudget* budget_ = nullptr;
  bool budgetLooked_ = false;
};

// Machines in a scene: by name (the first in scene order on an active
// object), on an object, and every machine, for broadcasting.
StateMachine* findMachine(Scene& scene, std::string_view name);
StateMachine* findMachine(GameObject& object, std::string_view name);
void broadcastEvent(Scene& scene, std::string_view event);

}  // namespace exhibit
