#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class AudioClip;
class AudioSource;
class LocalizationManager;

// The narration clips of one language; a clip's position is its number.
struct AudioData {
  std::string languageCode;
  std::vector<AudioClip*> m_VoiceOverClips;

  static void describe(TypeBuilder<AudioData>& t);
};

// VoiceOverManager: plays narration number N of the current language on one
// source, and when the language changes while narration plays, starts the
// same number again in the new language.
class VoiceOverManager : public Component {
 public:
  Ref<AudioSource> m_VoiceOverSource;
  std::vector<AudioData> m_VoiceOverData;
  // m_currentLanguageClips: the clip list in use; after a selection it is
  // the selected entry's own list. See currentLanguageClips().
  int prevIndexVal = 0;

  const std::vector<AudioClip*>& currentLanguageClips() const;

  // Waits for the end of the frame, then ChangeCurrentVoiceOver().
  Routine SetCurrentVoice();
  // Selects the current language's clips; playing narration restarts.
  void ChangeCurrentVoiceOver();
  // Plays narration `indexVal` from its start; -1 ends narration.
  void PlayVoiceOver(int indexVal);

  void onEnable() override;
  void onDestroy() override;

  static void describe(TypeBuilder<VoiceOverManager>& t);

 private:
  void selectClips();
  Ref<LocalizationManager> subscribedTo_;  // the manager whose event it follows
  std::vector<AudioClip*> ownClips_;  // the list before any selection
  int selected_ = -1;                 // entry of m_VoiceOverData in use, or -1
};

}  // namespace exhibit
