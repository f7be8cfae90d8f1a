#pragma once
#include <type_traits>

#include "engine/core/json.h"
#include "engine/core/reflected.h"
#include "engine/core/value_traits.h"
#include "engine/timeline/frame_data.h"
#include "engine/timeline/playable.h"

namespace exhibit {

class Object;
template <class C>
class TypeBuilder;

// The per-graph instance that acts at run time: a clip behaviour or a track
// mixer. The graph owns it; it lives until the graph is torn down. It holds
// references to scene objects (as Ref<T>, so a destroyed object reads as
// none) and never owns them. A class overrides the hooks it needs.
class PlayableBehaviour : public Reflected {
 public:
  // Once after the graph is built (on play or evaluate), before any other hook.
  virtual void onGraphStart(Playable) {}
  // Once when the graph is torn down (stop, a new timeline, destruction).
  virtual void onGraphStop(Playable) {}
  // The playable starts playing: the playhead enters its clip while the graph
  // plays, or the graph plays or resumes with the playhead inside the clip.
  // Mixers get it when the graph plays or resumes.
  virtual void onBehaviourPlay(Playable, const FrameData&) {}
  // The playable stops playing: the playhead leaves its clip, or the graph
  // pauses or stops. Only behaviours that were playing get it.
  virtual void onBehaviourPause(Playable, const FrameData&) {}
  // Every evaluated frame in which the playable is active, after the clip's
  // play hook; `playerData` is the object its track is bound to (a GameObject
  // or a Component), or null.
  virtual void processFrame(Playable, const FrameData&, Object* /*playerData*/) {}

  static void describe(TypeBuilder<PlayableBehaviour>& t);
};

namespace detail {
bool writeBehaviourFields(PlayableBehaviour& behaviour, const TypeInfo* type, const Json& in, ValueIo& io);
void readBehaviourFields(const PlayableBehaviour& behaviour, const TypeInfo* type, Json& out);
}  // namespace detail

// A behaviour held by value in a clip asset: the template a clip copies into
// the graph ("template": {FIELD: VALUE}). Its fields are those of its
// registered type.
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_base_of_v<PlayableBehaviour, T>>> {
  static const ValueType& type() {
    static const ValueType t{
        "behaviour template",
        [](const void* src, Json& out) {
          detail::readBehaviourFields(*static_cast<const T*>(src), TypeOf<T>::info, out);
        },
        [](void* dst, const Json& in, ValueIo& io) {
          return detail::writeBehaviourFields(*static_cast<T*>(dst), TypeOf<T>::info, in, io);
        }};
    return t;
  }
};

}  // namespace exhibit
