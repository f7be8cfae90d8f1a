/*
 * Walks every state machine in the scene, state by state, and turns each non-empty errorCheck()
 * message into a scene problem tied to that machine.
 */
#include "engine/fsm/fsm_action_check.h"

#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_checks.h"
#include "engine/fsm/state_machine.h"

namespace exhibit {

void checkStateActions(Scene& scene, std::vector<SceneProblem>& problems) {
  for (Component* c : scene.componentsOf<StateMachine>()) {
    auto* machine = static_cast<StateMachine*>(c);
    for (int s = 0; s < machine->stateCount(); ++s) {
      const auto& actions = machine->actions(s);
      for (size_t i = 0; i < actions.size(); ++i) {
        std::string message = actions[i]->errorCheck();
        if (message.empty()) continue;
        // Relative to the component's entry: "states/NAME/actions/I".
        std::string pointer = pointerChild(pointerChild(pointerChild("", "states"), machine->stateName(s)), "actions");
        // Dropping the leading slash makes the pointer relative: "/states/Idle/actions/2" becomes
        // "states/Idle/actions/2".
        pointer = pointerChild(pointer, i).substr(1);
        problems.push_back({machine, std::move(pointer), std::move(message)});
      }
    }
  }
}

}  // namespace exhibit
