/*
 * Delivers a named scene message to a target object when a timeline clip starts. An asset resolves
 * its target and passes it with the method name, and in the value variants a value, to a new
 * playable; on play that playable checks for play mode and then sends. The value variants share
 * their logic through templates, so here they only supply their type names.
 */
#include "behaviour/timeline/send_message_clips.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace exhibit {

namespace detail {

bool graphInPlayMode(const PlayableGraph& graph) {
  Scene* scene = graph.scene();
  if (!scene) return true;  // a graph built in code, outside any preview
  const Input* input = scene->service<Input>();
  // A scene with no Input service counts as playing; only a service that reports otherwise holds
  // messages back.
  return !input || input->isPlaying();
}

void sendClipMessage(GameObject* target, const std::string& name, const Arg& arg) {
  // An unresolved target or an empty name ends here without a message; the target must exist
  // because the scene is reached through it.
  if (!target || name.empty()) return;
  target->scene().sendMessage(*target, name, arg);
}

}  // namespace detail

void SendMessagePlayable::onBehaviourPlay(Playable playable, const FrameData&) {
  if (!detail::graphInPlayMode(playable.graph())) return;
  // The default Arg stands for a message without a value; the value variants build theirs with
  // their exact type.
  detail::sendClipMessage(_Object.get(), methodName, Arg());
}

void SendMessagePlayable::describe(TypeBuilder<SendMessagePlayable>& t) {
  t.name("SendMessagePlayable")
      .base<PlayableBehaviour>()
      .field<&SendMessagePlayable::_Object>("_Object")
          .about("resolved target")
      .field<&SendMessagePlayable::methodName>("methodName")
          .about("method to call");
}

Playable SendMessageAsset::createPlayable(PlayableGraph& graph, GameObject*) {
  Playable p = graph.create<SendMessagePlayable>();
  p.behaviour<SendMessagePlayable>()->Initialize(m_TargetObject.resolve(graph.resolver()), m_MethodName);
  return p;
}

void SendMessageAsset::describe(TypeBuilder<SendMessageAsset>& t) {
  t.name("SendMessageAsset")
      .base<PlayableAsset>()
      .field<&SendMessageAsset::m_TargetObject>("m_TargetObject")
          .about("object whose components receive the message")
      .field<&SendMessageAsset::m_MethodName>("m_MethodName")
          .about("name of the method to call");
}

// The builder's type is deduced as the concrete class, so each variant gets its own description
// from one shared field list.
void SendMessageBoolPlayable::describe(TypeBuilder<SendMessageBoolPlayable>& t) { describeFields(t, "SendMessageBoolPlayable"); }

void SendMessageFloatPlayable::describe(TypeBuilder<SendMessageFloatPlayable>& t) { describeFields(t, "SendMessageFloatPlayable"); }

void SendMessageIntPlayable::describe(TypeBuilder<SendMessageIntPlayable>& t) { describeFields(t, "SendMessageIntPlayable"); }

void SendMessageStringPlayable::describe(TypeBuilder<SendMessageStringPlayable>& t) { describeFields(t, "SendMessageStringPlayable"); }

void SendMessageBoolAsset::describe(TypeBuilder<SendMessageBoolAsset>& t) { describeFields(t, "SendMessageBoolAsset"); }

void SendMessageFloatAsset::describe(TypeBuilder<SendMessageFloatAsset>& t) { describeFields(t, "SendMessageFloatAsset"); }

void SendMessageIntAsset::describe(TypeBuilder<SendMessageIntAsset>& t) { describeFields(t, "SendMessageIntAsset"); }

void SendMessageStringAsset::describe(TypeBuilder<SendMessageStringAsset>& t) { describeFields(t, "SendMessageStringAsset"); }

}  // namespace exhibit
