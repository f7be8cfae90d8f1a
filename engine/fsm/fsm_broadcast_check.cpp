/*
 * Warns about state machines that could keep triggering each other without end, working from the
 * authored data without running the scene. Events sent on entering a state become edges of a graph
 * whose nodes are states and broadcast events. A depth-first search over it finds cycles and words
 * each as a chain of sends and states. A separate count compares the broadcasts made by start
 * states with the frame's work budget. Machines are known by their index in one vector throughout,
 * so its order must not change while the graph is in use.
 */
#include "engine/fsm/fsm_broadcast_check.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/printable.h"
#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_checks.h"
#include "engine/fsm/fsm_work_budget.h"
#include "engine/fsm/send_event_action.h"
#include "engine/fsm/state_machine.h"

namespace exhibit {

namespace {

// An event sent on entering a state.
struct Send {
  // An index into the machine vector; state and action are indices within that machine and that
  // state, kept so that the warning can point at the exact entry.
  int machine;
  int state;
  size_t action;
  std::string event;
  bool broadcast;
};

struct Edge {
  // A node number: those below the total state count are states, the rest are broadcast events.
  int to;
  int send;  // the send it stands for; -1 from an event's node to a receiver
};

// Nodes: one per state of every machine, then one per broadcast event, which
// leads to every state a transition on that event reaches (so that a scene
// of N broadcasting machines has N + N edges, not N * N).
class Graph {
 public:
  // Numbers the states of all machines in one run. Machines with 3 and 2 states get first_ = {0,
  // 3}, so state 1 of the second is node 4. The vector is held by reference and must outlive the
  // graph.
  explicit Graph(const std::vector<StateMachine*>& machines) : machines_(machines) {
    for (StateMachine* m : machines_) {
      first_.push_back(states_);
      states_ += m->stateCount();
    }
    for (int m = 0; m < static_cast<int>(machines_.size()); ++m)
      for (int s = 0; s < machines_[m]->stateCount(); ++s) {
        const auto& actions = machines_[m]->actions(s);
        for (size_t i = 0; i < actions.size(); ++i) {
          auto* send = dynamic_cast<const SendEventAction*>(actions[i].get());
          if (!send || send->event.isNoneOrEmpty()) continue;
          sends_.push_back({m, s, i, send->event.name(), send->broadcast.value()});
        }
      }
    // All state nodes must exist before the first event node is appended, since isState tells them
    // apart by comparing with states_.
    edges_.resize(states_);
    for (int k = 0; k < static_cast<int>(sends_.size()); ++k) {
      const Send& send = sends_[k];
      const int from = node(send.machine, send.state);
      // Tested before toMachine, so a broadcast goes to its event's node whatever machine the
      // action names.
      if (send.broadcast) {
        const int to = eventNode(send.event);  // may grow edges_
        edges_[from].push_back({to, k});
        continue;
      }
      StateMachine* sender = machines_[send.machine];
      auto* action = static_cast<const SendEventAction*>(sender->actions(send.state)[send.action].get());
      if (!action->toMachine.hasValue()) {
        // The sender is in the state it just entered.
        if (int to = sender->transitionTarget(send.state, send.event); to >= 0)
          edges_[from].push_back({node(send.machine, to), k});
        continue;
      }
      // Names need not be unique, so each machine with this name counts as a receiver. Only the
      // sender's own state is known; for another machine every state is tried.
      for (int m = 0; m < static_cast<int>(machines_.size()); ++m)
        if (machines_[m]->name == action->toMachine.value())
          for (int to : reachedBy(m, send.event, m == send.machine ? send.state : -1))
            edges_[from].push_back({node(m, to), k});
    }
  }

  int nodes() const { return static_cast<int>(edges_.size()); }
  const std::vector<Edge>& edges(int n) const { return edges_[n]; }
  bool isState(int n) const { return n < states_; }
  const Send& send(int k) const { return sends_[k]; }
  const std::vector<Send>& sends() const { return sends_; }
  // Valid for state nodes only. A machine without states shares its first number with the next
  // one, and the search moves past it to the machine that owns the node.
  int machineOf(int n) const {
    int m = 0;
    while (m + 1 < static_cast<int>(first_.size()) && first_[m + 1] <= n) ++m;
    return m;
  }
  int stateOf(int n) const { return n - first_[machineOf(n)]; }
  // Machines with a transition on a broadcast event, for the message.
  int receivers(const std::string& event) const { return receivers_.at(event); }

 private:
  int node(int machine, int state) const { return first_[machine] + state; }
  // The states a transition on `event` takes machine `m` to: from `from`
  // when its state is known, else from any of its states.
  std::vector<int> reachedBy(int m, const std::string& event, int from) const {
    std::vector<int> out;
    StateMachine* machine = machines_[m];
    for (int s = 0; s < machine->stateCount(); ++s) {
      if (from >= 0 && s != from) continue;
      const int to = machine->transitionTarget(s, event);
      // Several states may lead to the same target; keeping it once avoids parallel edges.
      if (to >= 0 && std::find(out.begin(), out.end(), to) == out.end()) out.push_back(to);
    }
    return out;
  }
  int eventNode(const std::string& event) {
    // The new node's number is the current size of edges_, so the emplace_back below must follow
    // directly. Later broadcasts of the same event reuse the node and its edges.
    auto [it, added] = eventNodes_.emplace(event, static_cast<int>(edges_.size()));
    if (!added) return it->second;
    edges_.emplace_back();
    int machines = 0;
    for (int m = 0; m < static_cast<int>(machines_.size()); ++m) {
      const std::vector<int> reached = reachedBy(m, event, -1);
      // Counts machines, not states: one that can reach three states on this event adds 1.
      machines += !reached.empty();
      for (int to : reached) edges_[it->second].push_back({node(m, to), -1});
    }
    receivers_[event] = machines;
    return it->second;
  }

  const std::vector<StateMachine*>& machines_;
  std::vector<int> first_;
  int states_ = 0;
  std::vector<Send> sends_;
  std::vector<std::vector<Edge>> edges_;
  std::map<std::string, int> eventNodes_;
  std::map<std::string, int> receivers_;
};

std::string inQuotes(const std::string& s) { return "'" + printable(s) + "'"; }

std::string machineText(const StateMachine& m) { return inQuotes(m.name) + " on " + inQuotes(m.gameObject().name); }

std::string actionPointer(const StateMachine& m, int state, size_t action) {
  // Gives a path such as states/Idle/actions/2, relative to the component; substr drops the
  // leading slash.
  std::string pointer = pointerChild(pointerChild(pointerChild("", "states"), m.stateName(state)), "actions");
  return pointerChild(pointer, action).substr(1);
}

// The cycle as the sends along it: "'FSM' on 'a' broadcasts 'E' on entering
// 'A', which takes 'FSM' on 'b' into 'B', which sends 'F', ... again".
std::string describeCycle(const Graph& g, const std::vector<StateMachine*>& machines, const std::vector<Edge>& cycle) {
  constexpr size_t kShown = 4;
  std::string text;
  size_t shown = 0, steps = 0;
  const std::string* broadcastEvent = nullptr;
  // Counts only arrivals at states. A broadcast takes two edges, state to event and event to
  // state, but is one step to the reader.
  for (const Edge& e : cycle) steps += g.isState(e.to);
  for (const Edge& e : cycle) {
    if (e.send >= 0) {
      const Send& s = g.send(e.send);
      if (s.broadcast && !broadcastEvent) broadcastEvent = &s.event;
      if (text.empty())
        text = machineText(*machines[s.machine]) + (s.broadcast ? " broadcasts " : " sends ") + inQuotes(s.event) +
               " on entering " + inQuotes(machines[s.machine]->stateName(s.state));
      else if (shown < kShown)
        text += ", which " + std::string(s.broadcast ? "broadcasts " : "sends ") + inQuotes(s.event);
    }
    if (!g.isState(e.to)) continue;
    ++shown;
    if (shown > kShown) continue;
    // A cycle of four states is written out in full and ends in "again". One of six shows three,
    // then this summary in place of the fourth, and nothing for the last two.
    if (shown == kShown && steps > kShown) {
      text += ", and so on through " + std::to_string(steps) + " states back to the first";
      continue;
    }
    const StateMachine& m = *machines[g.machineOf(e.to)];
    text += ", which takes " + machineText(m) + " into " + inQuotes(m.stateName(g.stateOf(e.to)));
    if (shown == steps) text += " again";
  }
  if (broadcastEvent) {
    // The lookup cannot fail, since the constructor made a node and a receiver count for every
    // broadcast send.
    const int n = g.receivers(*broadcastEvent);
    text += " (" + std::to_string(n) + " of the scene's machines " + (n == 1 ? "takes" : "take") +
            " a transition on " + inQuotes(*broadcastEvent) + ")";
  }
  return text;
}

// Depth first, without recursion (a scene may have thousands of machines);
// each cycle found is reported once, and cycles through states already
// reported are not reported again.
void findCycles(const Graph& g, const std::vector<StateMachine*>& machines, std::vector<SceneProblem>& problems) {
  constexpr int kMaxReported = 5;
  // White is not yet visited, Grey is on the current stack, Black has had all its edges followed.
  enum Colour : char { White, Grey, Black };
  std::vector<char> colour(g.nodes(), White);
  std::vector<char> reported(g.nodes(), 0);
  struct Frame {
    int node;
    size_t next;
    Edge via;
  };
  int count = 0;
  for (int root = 0; root < g.nodes() && count < kMaxReported; ++root) {
    // Event nodes are not used as roots, because they are reached only from the states that
    // broadcast them.
    if (colour[root] != White || !g.isState(root)) continue;
    std::vector<Frame> stack{{root, 0, {root, -1}}};
    colour[root] = Grey;
    while (!stack.empty() && count < kMaxReported) {
      Frame& top = stack.back();
      if (top.next == g.edges(top.node).size()) {
        colour[top.node] = Black;
        stack.pop_back();
        continue;
      }
      // Copied, and next advanced, before anything is pushed: push_back may move the frames and
      // leave top dangling.
      const Edge e = g.edges(top.node)[top.next++];
      if (colour[e.to] == White) {
        colour[e.to] = Grey;
        stack.push_back({e.to, 0, e});
        continue;
      }
      // Only a Grey target closes a cycle, as it is an ancestor on the stack; a Black one was
      // fully searched before.
      if (colour[e.to] != Grey || reported[e.to]) continue;
      // The stack from e.to up, closed by e: a cycle. It starts at its first send.
      size_t at = stack.size();
      while (stack[at - 1].node != e.to) --at;
      std::vector<Edge> cycle;
      // Starts one frame above e.to, whose own via edge led into the cycle and is not part of it.
      // For a state that re-enters itself the loop adds nothing and the cycle is e alone.
      for (size_t i = at; i < stack.size(); ++i) cycle.push_back(stack[i].via);
      cycle.push_back(e);
      bool again = false;
      // Must read the marks before the next loop sets them. Event nodes are marked too, so a
      // second cycle through the same broadcast event is also passed over.
      for (size_t i = at - 1; i < stack.size(); ++i) again |= reported[stack[i].node] != 0;
      for (size_t i = at - 1; i < stack.size(); ++i) reported[stack[i].node] = 1;
      if (again) continue;
      // Ends within the cycle: each edge leaving a state carries a send, and event nodes lead only
      // to states. The rotation matters when the cycle was closed at an event node, whose first
      // edge has no send.
      size_t first = 0;
      while (cycle[first].send < 0) ++first;
      std::rotate(cycle.begin(), cycle.begin() + static_cast<long>(first), cycle.end());
      const Send& s = g.send(cycle.front().send);
      const StateMachine& m = *machines[s.machine];
      problems.push_back({&m, actionPointer(m, s.state, s.action),
                          "state machines can send events to each other without end: " +
                              describeCycle(g, machines, cycle) +
                              "; at run time such a chain stops at the frame's budget of " +
                              std::to_string(FsmWorkBudget::kMaxWork) + " event deliveries and transitions",
                          {}, 0, 0, true});
      ++count;
    }
  }
}

// Every broadcast reaches every machine of the scene: those made on entering
// the start states all happen in the machines' first frame.
void checkStartBroadcasts(const Graph& g, const std::vector<StateMachine*>& machines,
                          std::vector<SceneProblem>& problems) {
  const Send* first = nullptr;
  long broadcasts = 0;
  for (const Send& s : g.sends()) {
    // Every broadcast action in a start state counts, so two in one state add 2.
    if (!s.broadcast || s.state != machines[s.machine]->startState()) continue;
    if (!first) first = &s;
    ++broadcasts;
  }
  // With 200 such broadcasts among 200 machines this is 40000 deliveries. Exactly reaching the
  // budget gives no warning.
  const long deliveries = broadcasts * static_cast<long>(machines.size());
  if (!first || deliveries <= FsmWorkBudget::kMaxWork) return;
  const StateMachine& m = *machines[first->machine];
  problems.push_back({&m, actionPointer(m, first->state, first->action),
                      std::to_string(broadcasts) + " state machines broadcast on entering their start state (the first: " +
                          machineText(m) + ", " + inQuotes(first->event) + ") and each broadcast reaches all " +
                          std::to_string(machines.size()) + " machines: " + std::to_string(deliveries) +
                          " deliveries in their first frame, more than the frame's budget of " +
                          std::to_string(FsmWorkBudget::kMaxWork) +
                          " event deliveries and transitions, after which machines ignore events until the next frame",
                      {}, 0, 0, true});
}

}  // namespace

void checkBroadcastChains(Scene& scene, std::vector<SceneProblem>& problems) {
  std::vector<StateMachine*> machines;
  for (Component* c : scene.componentsOf<StateMachine>()) machines.push_back(static_cast<StateMachine*>(c));
  // Scenes without machines, or without events sent on entry, leave before the search.
  if (machines.empty()) return;
  const Graph graph(machines);
  if (graph.sends().empty()) return;
  findCycles(graph, machines, problems);
  checkStartBroadcasts(graph, machines, problems);
}

void addBroadcastChainCheck() {
  // Remembers the registration for the whole process, so that repeated calls do not list every
  // warning twice.
  static bool added = false;
  if (added) return;
  added = true;
  addSceneCheck(&checkBroadcastChains);
}

}  // namespace exhibit
