/*
 * Keeps narration in step with the scene's language by holding an index into a table of clips per
 * language. Enabling subscribes to the localization manager's language event and starts a routine
 * that selects at the end of the frame; both paths meet in ChangeCurrentVoiceOver, which selects
 * an entry and replays the last number if the source is playing. PlayVoiceOver looks a number up
 * in the list in use and stores it for that replay.
 */
#include "behaviour/localization/voice_over_manager.h"

#include "behaviour/localization/localization_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace exhibit {

namespace {

LocalizationManager* managerFor(VoiceOverManager& v) {
  LocalizationManager* m = LocalizationManager::Instance(v.scene());
  if (!m)
    v.scene().log().info("VoiceOverManager on '" + v.gameObject().name +
                          "': the scene has no Vendrake.Localization.LocalizationManager");
  return m;
}

// The downcast holds because raise() passes back the owner that subscribed, and only onEnable
// subscribes with this callback.
void onLanguageChange(Component* c) { static_cast<VoiceOverManager*>(c)->ChangeCurrentVoiceOver(); }

}  // namespace

const std::vector<AudioClip*>& VoiceOverManager::currentLanguageClips() const {
  // The selected entry's own list (not a copy), as long as that entry exists.
  if (selected_ >= 0 && static_cast<size_t>(selected_) < m_VoiceOverData.size())
    return m_VoiceOverData[selected_].m_VoiceOverClips;
  // Also reached when m_VoiceOverData has become shorter than selected_ requires, so an old index
  // does not read past its end.
  return ownClips_;
}

void VoiceOverManager::onEnable() {
  if (LocalizationManager* m = managerFor(*this)) {
    // Enabling again adds no second subscription, since subscribe ignores a repeated owner and
    // callback. Disabling does not unsubscribe, so language changes still arrive until
    // destruction.
    m->OnLanguageChangeEvent.subscribe(this, &onLanguageChange);
    subscribedTo_ = Ref<LocalizationManager>(m);
  }
  startRoutine(SetCurrentVoice());
}

void VoiceOverManager::onDestroy() {
  if (LocalizationManager* m = subscribedTo_.get()) m->OnLanguageChangeEvent.unsubscribeAll(this);
}

Routine VoiceOverManager::SetCurrentVoice() {
  co_await WaitEndOfFrame{};
  ChangeCurrentVoiceOver();
}

// For example, codes "01", "30", "30" with current language "30" leave selected_ at 2.
void VoiceOverManager::selectClips() {
  LocalizationManager* m = managerFor(*this);
  if (!m) return;
  // Every entry is visited: the last one whose code contains the current
  // language wins. Without a match the list in use stays.
  for (size_t i = 0; i < m_VoiceOverData.size(); ++i)
    if (m_VoiceOverData[i].languageCode.find(m->CurrentLanguage) != std::string::npos) selected_ = static_cast<int>(i);
}

void VoiceOverManager::ChangeCurrentVoiceOver() {
  selectClips();
  AudioSource* source = m_VoiceOverSource.get();
  // When the source is silent only the selection changes, and the new clips are heard from the
  // next PlayVoiceOver.
  if (source && source->isPlaying()) PlayVoiceOver(prevIndexVal);
}

void VoiceOverManager::PlayVoiceOver(int indexVal) {
  AudioSource* source = m_VoiceOverSource.get();
  if (!source) return;
  // Cleared first, so -1 or a number outside the list leaves no earlier clip to replay.
  source->setClip(nullptr);
  // Covers a call that comes before the first selection, while ownClips_ is still empty.
  if (currentLanguageClips().empty()) selectClips();
  if (indexVal != -1) {
    const std::vector<AudioClip*>& clips = currentLanguageClips();
    // With 3 clips, 2 is the last number accepted; 3 goes to the log.
    if (indexVal >= 0 && static_cast<size_t>(indexVal) < clips.size()) {
      source->setClip(clips[indexVal]);
    } else {
      scene().log().info("Audio clip not found: the narration number " + std::to_string(indexVal) +
                         " is outside the clip list, which has " + std::to_string(clips.size()) +
                         (clips.size() == 1 ? " clip" : " clips") + " (numbers 0 to size - 1)");
    }
  }
  // Without a clip nothing is heard: -1 and a missing number end narration.
  source->Play();
  // Stored even when no clip was found, but not when the source is missing.
  prevIndexVal = indexVal;
}

void AudioData::describe(TypeBuilder<AudioData>& t) {
  t.name("AudioData")
      .field<&AudioData::languageCode>("languageCode")
          .about("the language's code; matched by substring")
      .field<&AudioData::m_VoiceOverClips>("m_VoiceOverClips")
          .about("the narration clips of this language; position = narration number");
}

namespace {

Json clipsJson(const std::vector<AudioClip*>& clips) {
  Json out;
  ValueTraits<std::vector<AudioClip*>>::type().read(&clips, out);
  return out;
}

}  // namespace

void VoiceOverManager::describe(TypeBuilder<VoiceOverManager>& t) {
  using C = VoiceOverManager;
  t.name("VoiceOverManager").base<Component>()
      .field<&C::m_VoiceOverSource>("m_VoiceOverSource")
          .about("plays the narration")
      .field<&C::m_VoiceOverData>("m_VoiceOverData")
          .about("per language: a code and its clips (`@audio`), clip i is narration number i")
      .property("m_currentLanguageClips", [](const C& c) { return clipsJson(c.currentLanguageClips()); },
                [](C& c, const Json& v, ValueIo& io) {
                  // Decoded into a local list first, so a failed write leaves the clips in use
                  // unchanged.
                  std::vector<AudioClip*> clips;
                  if (!ValueTraits<std::vector<AudioClip*>>::type().write(&clips, v, io)) return false;
                  c.ownClips_ = std::move(clips);
                  // Makes ownClips_ the list in use until the next selection that finds a match.
                  c.selected_ = -1;
                  return true;
                }, true)
          .about("the clips in use (read by paths; after a selection, the selected entry's own list)")
      .field<&C::prevIndexVal>("prevIndexVal")
          .about("the number last given to `PlayVoiceOver`")
      .op<&C::SetCurrentVoice>("SetCurrentVoice")
      .op<&C::ChangeCurrentVoiceOver>("ChangeCurrentVoiceOver")
      .op<&C::PlayVoiceOver>("PlayVoiceOver");
}

}  // namespace exhibit
