#pragma once
#include <optional>
#include <string>

#include "engine/core/type_builder.h"
#include "engine/fsm/state_machine.h"
#include "engine/timeline/basic_playable_behaviour.h"
#include "engine/timeline/exposed_ref.h"

namespace exhibit {

// fsmTimelineEvent: a clip that hands control back to the state machines:
// when it starts playing it sends `eventName` to one machine, or broadcasts
// it to every machine. With `enableDebug` it writes what it sent, or what is
// missing, to the log. The stored clip is the template each graph copies.
class fsmTimelineEvent : public BasicPlayable<fsmTimelineEvent> {
 public:
  ExposedRef<StateMachine> fsmObject;
  std::optional<std::string> eventName;  // none is not "": "" is an event, none is never sent
  bool broadcastAll = false;
  bool enableDebug = false;
  Ref<StateMachine> fsm;  // fsmObject as resolved at graph start; not scene data

  void onGraphStart(Playable playable) override;
  void processFrame(Playable playable, const FrameData& info, Object* playerData) override;
  void onBehaviourPlay(Playable playable, const FrameData& info) override;

  static void describe(TypeBuilder<fsmTimelineEvent>& t);
};

}  // namespace exhibit
