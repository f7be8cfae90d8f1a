#pragma once
#include <string>
#include <utility>
#include <variant>

#include "engine/core/arg.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/timeline/exposed_ref.h"
#include "engine/timeline/playable_asset.h"
#include "engine/timeline/playable_behaviour.h"
#include "engine/timeline/playable_graph.h"

namespace exhibit {

namespace detail {
// Whether the scene behind a graph runs in play mode: a timeline previewed
// outside it (settings.playMode false) must not reach into the module.
bool graphInPlayMode(const PlayableGraph& graph);
// Sends the scene message `name` with `arg` to `target` (no receiver needed),
// unless the target is gone or inactive, or the name is empty.
void sendClipMessage(GameObject* target, const std::string& name, const Arg& arg);
}  // namespace detail

// SendMessagePlayable: when its clip starts playing, calls the method
// `methodName` on every component of `_Object`, with no argument.
class SendMessagePlayable : public PlayableBehaviour {
 public:
  Ref<GameObject> _Object;
  std::string methodName;

  void Initialize(GameObject* obj, const std::string& name) {
    _Object = Ref<GameObject>(obj);
    methodName = name;
  }
  void onBehaviourPlay(Playable playable, const FrameData& info) override;

  static void describe(TypeBuilder<SendMessagePlayable>& t);
};

// The value variants: the same message with one argument of exactly the
// variant's own type (bool, 32-bit float, 32-bit int, text), handed to the
// receiver as that type.
template <class V>
class SendMessageValuePlayable : public PlayableBehaviour {
 public:
  Ref<GameObject> _Object;
  std::string methodName;
  V _value{};

  void Initialize(GameObject* obj, const std::string& name, V val) {
    _Object = Ref<GameObject>(obj);
    methodName = name;
    _value = std::move(val);
  }
  void onBehaviourPlay(Playable playable, const FrameData&) override {
    if (!detail::graphInPlayMode(playable.graph())) return;
    detail::sendClipMessage(_Object.get(), methodName, Arg(std::in_place_type<V>, _value));
  }

 protected:
  template <class C>
  static void describeFields(TypeBuilder<C>& t, const char* name) {
    t.name(name)
        .template base<PlayableBehaviour>()
        .template field<&C::_Object>("_Object")
        .about("the object whose components receive the message, resolved at graph start")
        .template field<&C::methodName>("methodName")
        .about("the name of the operation to call")
        .template field<&C::_value>("_value")
        .about("the value passed with the message");
  }
};

class SendMessageBoolPlayable : public SendMessageValuePlayable<bool> {
 public:
  static void describe(TypeBuilder<SendMessageBoolPlayable>& t);
};
class SendMessageFloatPlayable : public SendMessageValuePlayable<float> {
 public:
  static void describe(TypeBuilder<SendMessageFloatPlayable>& t);
};
class SendMessageIntPlayable : public SendMessageValuePlayable<int> {
 public:
  static void describe(TypeBuilder<SendMessageIntPlayable>& t);
};
class SendMessageStringPlayable : public SendMessageValuePlayable<std::string> {
 public:
  static void describe(TypeBuilder<SendMessageStringPlayable>& t);
};

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "message clips pass 32-bit ints and floats");

// SendMessageAsset: the stored message clip. Each graph build creates a
// fresh SendMessagePlayable and hands it the resolved target and the name.
class SendMessageAsset : public PlayableAsset {
 public:
  ExposedRef<GameObject> m_TargetObject;
  std::string m_MethodName;

  Playable createPlayable(PlayableGraph& graph, GameObject* owner) override;

  static void describe(TypeBuilder<SendMessageAsset>& t);
};

// The stored clip of a value variant: target, method name, value.
template <class V, class P>
class SendMessageValueAsset : public PlayableAsset {
 public:
  ExposedRef<GameObject> m_TargetObject;
  std::string m_MethodName;
  V m_Value{};

  Playable createPlayable(PlayableGraph& graph, GameObject*) override {
    Playable p = graph.create<P>();
    p.template behaviour<P>()->Initialize(m_TargetObject.resolve(graph.resolver()), m_MethodName, m_Value);
    return p;
  }

 protected:
  template <class C>
  static void describeFields(TypeBuilder<C>& t, const char* name) {
    t.name(name)
        .template base<PlayableAsset>()
        .template field<&C::m_TargetObject>("m_TargetObject")
        .about("exposed reference to the object whose components receive the message")
        .template field<&C::m_MethodName>("m_MethodName")
        .about("the name of the operation to call")
        .template field<&C::m_Value>("m_Value")
        .about("the value passed with the message");
  }
};

class SendMessageBoolAsset : public SendMessageValueAsset<bool, SendMessageBoolPlayable> {
 public:
  static void describe(TypeBuilder<SendMessageBoolAsset>& t);
};
class SendMessageFloatAsset : public SendMessageValueAsset<float, SendMessageFloatPlayable> {
 public:
  static void describe(TypeBuilder<SendMessageFloatAsset>& t);
};
class SendMessageIntAsset : public SendMessageValueAsset<int, SendMessageIntPlayable> {
 public:
  static void describe(TypeBuilder<SendMessageIntAsset>& t);
};
class SendMessageStringAsset : public SendMessageValueAsset<std::string, SendMessageStringPlayable> {
 public:
  static void describe(TypeBuilder<SendMessageStringAsset>& t);
};

}  // namespace exhibit
