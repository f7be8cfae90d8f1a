#include "behaviour/behaviour_types.h"
#include "behaviour/localization/language_check.h"
#include "behaviour/localization/bilingual_switch.h"
#include "behaviour/localization/localization_label.h"
#include "behaviour/localization/localization_manager.h"
#include "behaviour/localization/voice_over_manager.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerLocalizationTypes(Registry& registry) {
  // The scenario step {"language": "30?01"} switches the scene's language
  // through the manager, without the command naming it.
  registry.setRole("language", registry.add<LocalizationManager>(), "SetLanguage");
  registry.add<LocalizationLabel>();
  registry.add<LocalizationButton>();
  registry.add<LocalizationAlignment>();
  registry.add<VoiceOverManager>();
  registry.add<AARDemo>();
  registry.add<EnglishLang>();
  registry.add<HindiLang>();
  registry.add<GetLanguage>();
  registry.add<LanguageText>();
  registry.add<languageclick>();
  addLanguageCheck();
}

}  // namespace exhibit
