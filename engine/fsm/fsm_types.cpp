/*
 * Registers the state machine component, its actions and its work budget service, makes three
 * enumerations known by name, and adds the scene check for state actions.
 */
#include "engine/fsm/fsm_types.h"

#include "engine/core/registry.h"
#include "engine/data/scene_checks.h"
#include "engine/fsm/add_int_action.h"
#include "engine/fsm/fsm_action_check.h"
#include "engine/fsm/fsm_work_budget.h"
#include "engine/fsm/log_action.h"
#include "engine/fsm/send_event_action.h"
#include "engine/fsm/set_int_action.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/wait_action.h"
#include "engine/timeline/director_enums.h"

namespace exhibit {

void registerFsmTypes(Registry& registry) {
  registry.add<StateMachine>();
  registry.add<FsmAction>();
  registry.add<LogAction>();
  registry.add<WaitAction>();
  registry.add<SendEventAction>();
  registry.add<SetIntAction>();
  registry.add<AddIntAction>();
  registry.addService<FsmWorkBudget>();

  registerFsmEnum<DirectorWrapMode>("DirectorWrapMode");
  registerFsmEnum<DirectorUpdateMode>("DirectorUpdateMode");
  registerFsmEnum<PlayState>("PlayState");

  // addSceneCheck takes no registry, so the check is not tied to the one passed in; the flag keeps
  // a second call from adding it twice.
  static bool checkAdded = false;
  if (!checkAdded) {
    checkAdded = true;
    addSceneCheck(&checkStateActions);
  }
}

}  // namespace exhibit
