#pragma once
#include <string>
#include <vector>

#include "behaviour/localization/language_file.h"
#include "behaviour/localization/subscriber_list.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class AudioSource;
class Font;
class SdfFont;
class SdfText;
class TextAsset;
class UiText;

// One language of the module: its data file (whose asset name contains the
// language's code), its dynamic font and its distance-field font.
struct LocalizationData {
  TextAsset* m_FileName = nullptr;
  Font* m_Font = nullptr;
  SdfFont* m_SdfFont = nullptr;

  static void describe(TypeBuilder<LocalizationData>& t);
};

// One entry of a language: a key and its text.
struct LocalizationItem {
  std::string key;
  std::string value;

  static void describe(TypeBuilder<LocalizationItem>& t);
};

// Vendrake.Localization.LocalizationManager: owns the language pair (current
// and secondary code, "01?30"), the current language's texts and fonts, and
// tells localized labels and narration when the language changes. It also
// mirrors colours from distance-field texts to their UI text twins and mutes
// a list of audio sources on request. Other components reach it through
// Instance().
class LocalizationManager : public Component {
 public:
  // Callback types of the two events: the font of the new language, nothing.
  using OnLocalizeCallback = SubscriberList<Font*>::Callback;
  using OnLanguageChange = SubscriberList<>::Callback;

  static inline Ref<LocalizationManager> instance;
  SubscriberList<Font*> OnLocalizeEvent;
  SubscriberList<> OnLanguageChangeEvent;
  std::string CurrentLanguage;
  std::string SecondaryLanguage;
  Font* CurrentFont = nullptr;
  SdfFont* CurrentSdfFont = nullptr;
  bool IsRTL = false;
  std::string languageCode;
  LanguageTexts localizationText;
  std::vector<LocalizationData> m_LocalizationDataList;
  std::string missingTextString = "Localized text not found";
  bool loadOnce = false;
  std::vector<Ref<AudioSource>> allSources;
  std::vector<Ref<SdfText>> allSdfText;
  std::vector<Ref<UiText>> allUiText;
  // The codes the module reads right to left, and those whose labels align
  // to the left once a pair has held a right-to-left one ("30" and "01"
  // unless the scene names its own, such as "he" and "en").
  std::vector<std::string> rightToLeftLanguages{"30"};
  std::vector<std::string> leftToRightLanguages{"01"};

  bool isRightToLeft(const std::string& code) const;
  bool isLeftToRight(const std::string& code) const;

  static LocalizationManager* Instance(Scene& scene);

  // Applies a language pair "CURRENT?SECONDARY": loads the current
  // language's texts and fonts and, after the first load, raises
  // OnLocalizeEvent then OnLanguageChangeEvent.
  void SetLanguage(const std::string& languageCode);
  // The current language's text for `key`, or missingTextString. The
  // reference holds until the next SetLanguage.
  const std::string& GetLocalizedValue(const std::string& key);
  void SetAudioMute(bool mute);

  void awake() override;
  void update() override;
  void onApplicationQuit() override;

  static void describe(TypeBuilder<LocalizationManager>& t);

 private:
  // Loads the texts and fonts of the first entry whose file name contains
  // CurrentLanguage. False when its file cannot be read.
  bool loadCurrentLanguage();
  void showUiTwins();
  // The keys warned about since the last load: few, and a list costs the
  // web player's download less than a hash set.
  std::vector<std::string> warnedKeys_;
};

}  // namespace exhibit
