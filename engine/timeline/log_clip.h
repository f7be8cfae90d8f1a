#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/timeline/basic_playable_behaviour.h"
#include "engine/timeline/exposed_ref.h"

namespace exhibit {

// "engine.LogClip": a clip that writes its hooks to the engine log, so that
// scenario files can watch a timeline without the behaviour layer. It is its
// own asset (the stored clip is the template the graph copies). Lines:
//   "<text> play", "<text> pause"            (with " [<target name>]" or " [none]" when target is set)
//   "<text> frame <weight, 2 decimals>"      every processed frame, when `frames`
//   "<text> graph start", "<text> graph stop" when `graphEvents`
class LogClip : public BasicPlayable<LogClip> {
 public:
  std::string text;
  ExposedRef<GameObject> target;  // resolved at graph start
  bool frames = false;
  bool graphEvents = false;

  void onGraphStart(Playable playable) override;
  void onGraphStop(Playable playable) override;
  void onBehaviourPlay(Playable playable, const FrameData& info) override;
  void onBehaviourPause(Playable playable, const FrameData& info) override;
  void processFrame(Playable playable, const FrameData& info, Object* playerData) override;

  static void describe(TypeBuilder<LogClip>& t);

 private:
  void write(Playable playable, const std::string& what) const;
  std::string targetSuffix() const;
  Ref<GameObject> resolved_;
};

}  // namespace exhibit
