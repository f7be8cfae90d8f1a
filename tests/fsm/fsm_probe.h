#pragma once
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/fsm/fsm_action.h"
#include "engine/fsm/state_machine.h"
#include "engine/timeline/director_enums.h"

namespace exhibit::testing_fsm {

// Records its hooks as "tag.enter" etc.; sends events and finishes as told.
class ProbeAction : public FsmAction {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::string tag = "p";
  FsmEvent sendOnEnter;
  FsmEvent sendOnUpdate;
  FsmEvent sendOnExit;
  std::vector<std::string> alsoOnEnter;  // further events sent from the same enter hook
  FsmOwnerDefault deactivateOnEnter;  // deactivated after the enter hook's sends
  bool finishOnEnter = false;
  int finishAfterUpdates = 0;  // 0: never
  int updates = 0;
  std::string problem;  // what errorCheck reports

  void note(const std::string& hook) const {
    if (journal) journal->push_back(tag + "." + hook);
  }
  void onEnter() override {
    note("enter");
    updates = 0;
    sendEvent(sendOnEnter);
    for (const std::string& e : alsoOnEnter) sendEvent(e);
    if (GameObject* o = resolve(deactivateOnEnter)) o->setActive(false);
    if (finishOnEnter) finish();
  }
  void onUpdate() override {
    note("update");
    ++updates;
    sendEvent(sendOnUpdate);
    if (finishAfterUpdates > 0 && updates >= finishAfterUpdates) finish();
  }
  void onExit() override {
    note("exit");
    sendEvent(sendOnExit);
  }
  std::string errorCheck() const override { return problem; }

  static void describe(TypeBuilder<ProbeAction>& t) {
    t.name("test.fsm.Probe").category(kActionCategory).base<FsmAction>()
        .field<&ProbeAction::tag>("tag")
        .field<&ProbeAction::sendOnEnter>("sendOnEnter")
        .field<&ProbeAction::sendOnUpdate>("sendOnUpdate")
        .field<&ProbeAction::sendOnExit>("sendOnExit")
        .field<&ProbeAction::alsoOnEnter>("alsoOnEnter")
        .field<&ProbeAction::deactivateOnEnter>("deactivateOnEnter")
        .field<&ProbeAction::finishOnEnter>("finishOnEnter")
        .field<&ProbeAction::finishAfterUpdates>("finishAfterUpdates")
        .field<&ProbeAction::problem>("problem");
  }
};

// A field of every value kind, for the binding tests. On enter it copies
// `f` into `fOut` through the bindings (so a bound `fOut` changes the machine).
class ValuesAction : public FsmAction {
 public:
  FsmFloat f;
  FsmFloat fOut;
  FsmInt i;
  FsmBool b;
  FsmString s;
  FsmVector3 v;
  FsmObject o;
  FsmGameObject go;
  FsmEnum e = FsmEnum::noneOf<PlayState>();
  FsmOwnerDefault who;
  FsmEvent ev;
  std::vector<FsmOwnerDefault> many;
  // Class-wide bindings, one value for every instance, as shared action fields are.
  static inline FsmBool sharedFlag;
  static inline FsmGameObject sharedObject;

  void onEnter() override { fOut.set(f.value()); }

  static void describe(TypeBuilder<ValuesAction>& t) {
    t.name("test.fsm.Values").category(kActionCategory).base<FsmAction>()
        .field<&ValuesAction::f>("f").field<&ValuesAction::fOut>("fOut").field<&ValuesAction::i>("i")
        .field<&ValuesAction::b>("b").field<&ValuesAction::s>("s").field<&ValuesAction::v>("v")
        .field<&ValuesAction::o>("o").field<&ValuesAction::go>("go").field<&ValuesAction::e>("e")
        .field<&ValuesAction::who>("who").field<&ValuesAction::ev>("ev").field<&ValuesAction::many>("many")
        .staticField("sharedFlag", &ValuesAction::sharedFlag).staticField("sharedObject", &ValuesAction::sharedObject);
  }
};

inline void registerProbeActions() {
  if (!TypeOf<ProbeAction>::info) Registry::global().add<ProbeAction>();
  if (!TypeOf<ValuesAction>::info) Registry::global().add<ValuesAction>();
}

}  // namespace exhibit::testing_fsm
