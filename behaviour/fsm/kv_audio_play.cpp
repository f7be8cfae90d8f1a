#include "behaviour/fsm/kv_audio_play.h"

namespace exhibit {

void KVAudioPlay::reset() {
  gameObject.clear();
  oneShotClip.clear();
  finishedEvent.clear();
  audio = {};
}

void KVAudioPlay::onEnter() {
  GameObject* object = resolve(gameObject);
  AudioSource* source = object ? object->getComponent<AudioSource>() : nullptr;
  audio = Ref<AudioSource>(source);
  AudioClip* clip = oneShotClip.as<AudioClip>();
  if (!source || !clip) {
    finish();
    return;
  }
  source->setClip(clip);
  // A disabled source (or one on an inactive object) does not start: it is
  // not asked to, so nothing is logged, and the first update finds it silent
  // and ends the action.
  if (source->isActiveAndEnabled()) source->Play();
}

void KVAudioPlay::onUpdate() {
  // A source destroyed meanwhile has stopped as well.
  AudioSource* source = audio.get();
  if (source && source->isPlaying()) return;
  sendEvent(finishedEvent);
  finish();
}

void KVAudioPlay::describe(TypeBuilder<KVAudioPlay>& t) {
  t.name("KVAudioPlay").base<FsmAction>()
      .field<&KVAudioPlay::gameObject>("gameObject")
          .about("the object whose audio source plays")
      .field<&KVAudioPlay::oneShotClip>("oneShotClip")
          .about("must hold an audio clip")
      .field<&KVAudioPlay::finishedEvent>("finishedEvent")
          .about("sent when the clip has ended")
      .field<&KVAudioPlay::audio>("audio")
          .about("the source found on enter");
}

}  // namespace exhibit
