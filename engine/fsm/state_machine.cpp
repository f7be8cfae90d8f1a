#include "engine/fsm/state_machine.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/fsm/fsm_definition_reader.h"
#include "engine/fsm/fsm_work_budget.h"

namespace exhibit {

namespace {
// The chain of sends that one hook starts (a machine's start or update, or a
// call from outside): machines that send to each other re-enter one another,
// and each re-entry would get a fresh per-machine allowance. The chain's work
// (deliveries and transitions) is charged to the frame's budget, which
// outlasts the chain (see FsmWorkBudget); once it is spent, or one machine
// stops on its own guard, every machine ignores events for the rest of the
// frame, and an error line says so once.
struct SendChain {
  int depth = 0;
  FsmWorkBudget::Work* work = nullptr;
  FsmWorkBudget::Work local;  // a chain started between frames
  Handle origin;              // the machine whose hook started the chain
};
SendChain chain;
struct ChainScope {
  explicit ChainScope(StateMachine& machine) {
    if (chain.depth++ > 0) return;
    FsmWorkBudget* budget = machine.workBudget();
    chain.work = budget && budget->inFrame() ? &budget->frameWork() : &chain.local;
    chain.origin = machine.handle();
  }
  ~ChainScope() {
    if (--chain.depth == 0) chain = SendChain{};
  }
  ChainScope(const ChainScope&) = delete;
  ChainScope& operator=(const ChainScope&) = delete;
};

std::string machineText(const StateMachine& m) { return "'" + m.name + "' on '" + m.gameObject().name + "'"; }

// Charges one unit of work (a delivery or a transition) made by `machine`;
// false once the budget is spent, after one error line naming the chain.
bool charge(StateMachine& machine) {
  FsmWorkBudget::Work& work = *chain.work;
  if (work.exhausted) return false;
  if (++work.spent <= FsmWorkBudget::kMaxWork) return true;
  work.exhausted = true;
  std::string from = "?";
  if (auto* origin = static_cast<StateMachine*>(ObjectTable::get().find(chain.origin))) from = machineText(*origin);
  machine.scene().log().error(
      "State machines stopped for the rest of the frame after " + std::to_string(FsmWorkBudget::kMaxWork) +
      " event deliveries and transitions (machines sending or broadcasting to each other in a loop?); the chain "
      "began with " + from + " and was stopped at " + machineText(machine));
  return false;
}

bool stopped() { return chain.work && chain.work->exhausted; }
}  // namespace

FsmWorkBudget* StateMachine::workBudget() {
  if (!budgetLooked_) {
    budget_ = scene().service<FsmWorkBudget>();
    budgetLooked_ = true;
  }
  return budget_;
}

const std::string* StateMachine::activeStateName() const {
  return current_ >= 0 ? &states_[current_]->name : nullptr;
}

int StateMachine::findState(std::string_view wanted) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->name == wanted) return static_cast<int>(i);
  return -1;
}

int StateMachine::variableIndex(std::string_view wanted) const {
  for (size_t i = 0; i < variables_.size(); ++i)
    if (variables_[i].name == wanted) return static_cast<int>(i);
  return -1;
}

FsmVariable* StateMachine::findVariable(std::string_view wanted) {
  int i = variableIndex(wanted);
  return i < 0 ? nullptr : &variables_[i];
}

Json StateMachine::variablesJson() const {
  Json out = Json::object();
  for (const FsmVariable& v : variables_) out[v.name] = v.toJson();
  return out;
}

// A later addition may move the stored variables, so pointers from findVariable() do not survive
// it, while indices do.
int StateMachine::addVariable(FsmVariable variable) {
  if (variableIndex(variable.name) >= 0) return -1;
  variables_.push_back(std::move(variable));
  return static_cast<int>(variables_.size()) - 1;
}

int StateMachine::addState(std::string stateName) {
  auto s = std::make_unique<State>();
  s->name = std::move(stateName);
  states_.push_back(std::move(s));
  return static_cast<int>(states_.size()) - 1;
}

// The action learns its machine and state here. The list owns it on the heap, so the returned
// reference stays good when further actions are added.
FsmAction& StateMachine::addAction(int state, std::unique_ptr<FsmAction> action) {
  action->machine_ = this;
  action->state_ = state;
  states_[state]->actions.push_back(std::move(action));
  return *states_[state]->actions.back();
}

int StateMachine::eventId(std::string_view event) const {
  auto it = eventIds_.find(event);
  return it == eventIds_.end() ? -1 : it->second;
}

// A new id is the map's size before the insertion: the first event gets 0, the next 1. This stays
// unique as long as no entry is erased.
int StateMachine::internEvent(std::string_view event) {
  if (int id = eventId(event); id >= 0) return id;
  int id = static_cast<int>(eventIds_.size());
  eventIds_.emplace(std::string(event), id);
  // Remembered so that finishing needs no text lookup; it stays -1 while no transition names
  // FINISHED.
  if (event == "FINISHED") finishedEvent_ = id;
  // Room for the events one hook typically sends, so sending does not allocate.
  if (pending_.capacity() < 8) pending_.reserve(8);
  return id;
}

// A state keeps one transition per event; adding the same event again redirects the existing one.
void StateMachine::addTransition(int state, std::string_view event, int target) {
  int id = internEvent(event);
  auto& list = states_[state]->transitions;
  for (Transition& t : list)
    if (t.event == id) {
      t.target = target;
      return;
    }
  list.push_back({id, target});
}

void StateMachine::addGlobalTransition(std::string_view event, int target) {
  int id = internEvent(event);
  for (Transition& t : globalTransitions_)
    if (t.event == id) {
      t.target = target;
      return;
    }
  globalTransitions_.push_back({id, target});
}

// The active state's own transition wins over a global one for the same event.
int StateMachine::transitionFor(int event) const {
  if (current_ >= 0)
    for (const Transition& t : states_[current_]->transitions)
      if (t.event == event) return t.target;
  for (const Transition& t : globalTransitions_)
    if (t.event == event) return t.target;
  return -1;
}

int StateMachine::stateFor(std::string_view event) const {
  const int id = eventId(event);
  return id < 0 ? -1 : transitionFor(id);
}

void StateMachine::sendEvent(std::string_view event) {
  ChainScope scope(*this);
  if (stopped() || !charge(*this)) return;
  if (!started_ || current_ < 0 || !isActiveAndEnabled()) return;
  int id = eventId(event);
  if (id < 0) return;  // no state or global transition names it
  if (exiting_) {
    // The machine is between states; there is no state the event could leave.
    scene().log().warning("State machine '" + name + "' on '" + gameObject().name + "': the event '" +
                          std::string(event) + "' was sent while leaving the state '" + states_[current_]->name +
                          "' and is ignored");
    return;
  }
  pending_.push_back({id, entrySerial_});
  if (busy_ > 0) return;  // handled when the running hook returns
  ++busy_;
  int target = takeTransition(false);
  if (target >= 0) run(target);
  --busy_;
}

// Events without a transition are removed on the way; the search stops at the first that has one
// and leaves the rest queued.
int StateMachine::takeTransition(bool thisEntryOnly) {
  if (!isActiveAndEnabled()) {
    // A hook disabled the machine or deactivated its object: it ignores
    // events from now on, including those its hooks sent before.
    pending_.clear();
    return -1;
  }
  for (size_t i = 0; i < pending_.size();) {
    // If an update in entry 4 queued A and B, and A led to entry 5, B still carries 4: it is
    // stepped over while the new state's actions are entered, and run() takes it afterwards.
    if (thisEntryOnly && pending_[i].entry != entrySerial_) {
      ++i;
      continue;
    }
    int event = pending_[i].event;
    // Erasing moves the next event to index i, which is why i does not advance here.
    pending_.erase(pending_.begin() + static_cast<long>(i));
    int target = transitionFor(event);
    if (target >= 0) return target;
  }
  return -1;
}

void StateMachine::run(int target) {
  for (int steps = 0; target >= 0; ++steps) {
    if (stopped()) {
      pending_.clear();
      return;
    }
    if (steps == kMaxTransitions) {
      scene().log().error("State machine " + machineText(*this) + " stopped in the state '" +
                          states_[current_]->name + "' after " + std::to_string(kMaxTransitions) +
                          " transitions without a frame between them (an event loop?)");
      pending_.clear();
      chain.work->exhausted = true;
      return;
    }
    if (!charge(*this)) {
      pending_.clear();
      return;
    }
    target = enter(target);
    // Events still queued from earlier hooks are handled once the entry is complete.
    if (target < 0) target = takeTransition(false);
  }
}

int StateMachine::enter(int target) {
  if (current_ >= 0) {
    exiting_ = true;
    // Actions that an early transition kept from being entered get no exit hook.
    for (auto& a : states_[current_]->actions)
      if (a->entered_) {
        a->entered_ = false;
        a->onExit();
      }
    exiting_ = false;
  }
  current_ = target;
  // Also raised when a state is entered from itself, so events from its previous visit still count
  // as older.
  ++entrySerial_;
  finishedSent_ = false;
  State& s = *states_[target];
  for (auto& a : s.actions) {
    a->entered_ = false;
    a->finished_ = false;
  }
  // Set before the first enter hook, as an action may finish inside it and count this down; a
  // state without actions starts at 0 and is finished at once.
  unfinished_ = static_cast<int>(s.actions.size());
  for (auto& a : s.actions) {
    a->entered_ = true;
    a->onEnter();
    // Checked after each action rather than once at the end, so a transition raised by the first
    // of three actions keeps the other two from being entered.
    int next = takeTransition(true);
    if (next >= 0) return next;  // the later actions are not entered
  }
  // A machine that a hook stopped gets FINISHED in its first update once it runs again.
  if (unfinished_ == 0 && isActiveAndEnabled()) {
    finishedSent_ = true;
    // Goes behind events already waiting, so an earlier event that has a transition wins over
    // FINISHED.
    if (finishedEvent_ >= 0) pending_.push_back({finishedEvent_, entrySerial_});
  }
  return -1;
}

void StateMachine::start() {
  started_ = true;
  int first = start_ >= 0 ? start_ : (states_.empty() ? -1 : 0);
  if (first < 0) return;
  ChainScope scope(*this);
  ++busy_;
  run(first);
  --busy_;
}

void StateMachine::update() {
  if (current_ < 0) return;
  ChainScope scope(*this);
  ++busy_;
  State& s = *states_[current_];
  for (auto& a : s.actions) {
    if (!a->entered_ || a->finished_) continue;
    a->onUpdate();
    int target = takeTransition(false);
    if (target >= 0) {
      run(target);  // the later actions' updates are skipped
      --busy_;
      return;
    }
  }
  if (unfinished_ == 0 && !finishedSent_ && isActiveAndEnabled()) {
    finishedSent_ = true;
    int target = finishedEvent_ >= 0 ? transitionFor(finishedEvent_) : -1;
    if (target >= 0) run(target);
  }
  --busy_;
}

Json StateMachine::statesJson() const {
  Json out = Json::object();
  for (const auto& s : states_) {
    Json actions = Json::array();
    for (const auto& a : s->actions) {
      Json entry = Json::object();
      const TypeInfo* type = a->type();
      entry["type"] = type ? type->name : "";
      std::vector<const TypeInfo*> chain;
      // Each base goes to the front, so inherited fields are written before the type's own.
      for (const TypeInfo* t = type; t; t = t->base) chain.insert(chain.begin(), t);
      for (const TypeInfo* t : chain)
        for (const FieldInfo& f : t->fields) {
          if (!f.address) continue;
          Json value;
          f.type->read(f.address(t->self(a.get())), value);
          entry[f.name] = std::move(value);
        }
      actions.push_back(std::move(entry));
    }
    Json transitions = Json::object();
    for (const Transition& t : s->transitions)
      for (const auto& [eventName, id] : eventIds_)
        if (id == t.event) transitions[eventName] = states_[t.target]->name;
    out[s->name] = Json{{"actions", std::move(actions)}, {"transitions", std::move(transitions)}};
  }
  return out;
}

Json StateMachine::globalTransitionsJson() const {
  Json out = Json::object();
  for (const Transition& t : globalTransitions_)
    for (const auto& [eventName, id] : eventIds_)
      if (id == t.event) out[eventName] = states_[t.target]->name;
  return out;
}

void StateMachine::describe(TypeBuilder<StateMachine>& t) {
  using Reader = FsmDefinitionReader;
  t.name("engine.StateMachine")
      .base<Component>()
      .field<&StateMachine::name>("name")
          .about("the machine name, for messages and forwarded events")
      .property(
          "variables", [](const StateMachine& m) { return m.variablesJson(); },
          [](StateMachine& m, const Json& v, ValueIo& io) { return Reader::write(m, "variables", v, io); }, true)
          .about("the machine variables by name, each with its kind and start value")
      .property(
          "states", [](const StateMachine& m) { return m.statesJson(); },
          [](StateMachine& m, const Json& v, ValueIo& io) { return Reader::write(m, "states", v, io); }, true)
          .about("the states by name, each with its actions and transitions")
      .property(
          "globalTransitions", [](const StateMachine& m) { return m.globalTransitionsJson(); },
          [](StateMachine& m, const Json& v, ValueIo& io) { return Reader::write(m, "globalTransitions", v, io); },
          true)
          .about("event to state: transitions taken from any state")
      .property(
          "start",
          [](const StateMachine& m) { return m.start_ >= 0 ? Json(m.states_[m.start_]->name) : Json(nullptr); },
          [](StateMachine& m, const Json& v, ValueIo& io) { return Reader::write(m, "start", v, io); }, true)
          .about("the state entered when the machine starts")
      .property("state", [](const StateMachine& m) {
        const std::string* s = m.activeStateName();
        return s ? Json(*s) : Json(nullptr);
      })
          .about("the active state's name (null before the machine starts)")
      .op<&StateMachine::SendEvent>("SendEvent");
}

StateMachine* findMachine(Scene& scene, std::string_view wanted) {
  StateMachine* best = nullptr;
  for (Component* c : scene.componentsOf<StateMachine>()) {
    auto* m = static_cast<StateMachine*>(c);
    if (m->name != wanted || !m->gameObject().activeInHierarchy()) continue;
    // The strict comparison keeps the earlier match when two have the same order.
    if (!best || scene.orderOf(m->gameObject()) < scene.orderOf(best->gameObject())) best = m;
  }
  return best;
}

// Takes the first match in component order and, unlike the scene-wide search, does not ask whether
// the object is active.
StateMachine* findMachine(GameObject& object, std::string_view wanted) {
  for (auto& c : object.components())
    if (c->type() && c->type()->isA(TypeOf<StateMachine>::info)) {
      auto* m = static_cast<StateMachine*>(c.get());
      if (m->name == wanted) return m;
    }
  return nullptr;
}

void broadcastEvent(Scene& scene, std::string_view event) {
  // Machines added while the event goes round do not get it; the list is
  // read afresh each step since a machine's hooks may add components.
  size_t count = scene.componentsOf<StateMachine>().size();
  for (size_t i = 0; i < count; ++i) {
    const auto& list = scene.componentsOf<StateMachine>();
    if (i >= list.size() || (chain.depth > 0 && stopped())) break;
    static_cast<StateMachine*>(list[i])->sendEvent(event);
  }
}

}  // namespace exhibit
