/*
 * Adds the folder's state machine actions to the registry it is handed, one add per concrete
 * class, and then makes one enumeration known through registerFsmEnum, which is not given the
 * registry. Shared bases such as ActivateMultiple and UnaryFloatMath are not added themselves;
 * their subclasses are.
 */
#include "behaviour/behaviour_types.h"
#include "behaviour/fsm/activate_multiple.h"
#include "behaviour/fsm/float_math_actions.h"
#include "behaviour/fsm/float_operator_dmas.h"
#include "behaviour/fsm/kv_audio_play.h"
#include "behaviour/fsm/kv_drag_and_drop.h"
#include "behaviour/fsm/kv_fsm_event_forwarder.h"
#include "behaviour/fsm/kv_object_compare.h"
#include "behaviour/fsm/learning_quiz.h"
#include "behaviour/fsm/simple_loop_counter.h"
#include "behaviour/fsm/timeline_actions.h"
#include "engine/core/registry.h"
#include "engine/fsm/fsm_enum_type.h"

namespace exhibit {

void registerBehaviourFsmTypes(Registry& registry) {
  registry.add<KVFsmEventForwarder>();
  registry.add<KV_DragAndDrop>();

  // An action's type name comes from its describe and can differ from the class name:
  // FloatOperatorDMAS calls itself FloatOperaterDMAS there, and authored data has to use that
  // spelling.
  registry.add<FloatOperatorDMAS>();
  registry.add<FloatMathPow>();
  registry.add<KVCuberoot>();
  registry.add<KVMathLog>();
  registry.add<KVMathLog10>();
  registry.add<KVMathSqrt>();
  registry.add<FloatRound>();
  registry.add<simpleLoopCounter>();

  registry.add<enableTimeline>();
  registry.add<getTimelineCurrentTime>();
  registry.add<getTimelineDirectorWrapMode>();
  registry.add<getTimelineDuration>();
  registry.add<getTimelineIntialTime>();
  registry.add<getTimelinePlayableAsset>();
  registry.add<getTimelineState>();
  registry.add<getTimelineUpdateMode>();
  registry.add<pauseTimeline>();
  registry.add<playTimeline>();
  registry.add<resumeTimeline>();
  registry.add<setTimelineCurrentTime>();
  registry.add<setTimelineDirectorWrapMode>();
  registry.add<setTimelineIntialTime>();
  registry.add<setTimelinePlayableAsset>();
  registry.add<setTimelineUpdateMode>();
  registry.add<stopTimeline>();
  // The two director states getTimelineState tells apart, usable as an
  // enum variable's "enumType".
  registerFsmEnum<getTimelineState::Playstate>("getTimelineState.Playstate");

  // These two differ only in setState, which is pure virtual in ActivateMultiple, so the base
  // could not be created as an action.
  registry.add<ActivateMultipleObjects>();
  registry.add<ActivateMultipleColliders>();
  registry.add<KVAudioPlay>();
  registry.add<KVObjectCompare>();
  registry.add<LearningQuiz>();
}

}  // namespace exhibit
