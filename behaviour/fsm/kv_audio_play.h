#pragma once
#include "engine/audio/audio_source.h"
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// KVAudioPlay: plays one clip on the audio source of `gameObject` and leaves
// the state when it has ended. On enter the clip in `oneShotClip` replaces
// the source's clip and plays from its start; on the first update at which
// the source no longer plays, `finishedEvent` (if set) goes to the owning
// machine and the action finishes. Without an object, a source or a clip it
// finishes at once, sending nothing. The source is not stopped on exit.
class KVAudioPlay : public FsmAction {
 public:
  FsmOwnerDefault gameObject;
  FsmObject oneShotClip;
  FsmEvent finishedEvent;
  Ref<AudioSource> audio;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;

  static void describe(TypeBuilder<KVAudioPlay>& t);
};

}  // namespace exhibit
