/*
 * Holds the current and secondary language, loads the current one's texts and fonts, and passes
 * changes on. On awake, languageCode goes through SetLanguage, the same path that later changes
 * take: split the pair, load the file, inform the UI layout, then notify. loadOnce tells the first
 * successful load, which may switch distance-field texts to their UI twins, from later ones, which
 * raise the events. Listeners then fetch their texts through GetLocalizedValue, while update keeps
 * the twins' colours equal.
 */
#include "behaviour/localization/localization_manager.h"

#include <algorithm>
#include <string_view>

#include "behaviour/common/instance.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/font.h"
#include "engine/render/sdf_font.h"
#include "engine/render/text_asset.h"
#include "engine/text/sdf_text.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"

namespace exhibit {

namespace {

// The right-to-left language of the layer.
constexpr std::string_view kRightToLeftCode = "30";

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

LocalizationManager* LocalizationManager::Instance(Scene& scene) { return instanceOf(scene, instance); }

void LocalizationManager::awake() {
  // Information only: lists of different lengths are a slip worth a note,
  // not a failure (a list of distance-field texts without twins is fine
  // while the pair has one code on both sides).
  if (allSdfText.size() != allUiText.size())
    scene().log().info("LocalizationManager on '" + gameObject().name + "': allSdfText has " +
                          std::to_string(allSdfText.size()) + " entries and allUiText " +
                          std::to_string(allUiText.size()) + "; only the first " +
                          std::to_string(std::min(allSdfText.size(), allUiText.size())) + " are paired");
  SetLanguage(languageCode);
}

void LocalizationManager::SetLanguage(const std::string& pair) {
  // Split at '?': the first piece is the current language, the second the
  // secondary one; further pieces mean nothing.
  const size_t q = pair.find('?');
  // For "01?30", q is 2 and the current language becomes "01". Without a '?', q is npos and the
  // whole string is taken.
  CurrentLanguage.assign(pair, 0, q);
  if (q == std::string::npos) {
    // The failures of a language change are the documented outcome of bad
    // scene data, not faults of the engine: they are written at information
    // level, like the layer's other lines.
    scene().log().info("LocalizationManager on '" + gameObject().name + "': SetLanguage(" + inQuotes(pair) +
                        "): index 1 is outside the pieces of the language pair (it has no '?' and so no "
                        "secondary language); the texts stay as they were");
    // By now CurrentLanguage already holds the new string, while SecondaryLanguage, the fonts and
    // loadOnce keep their earlier values.
    return;
  }
  const size_t end = pair.find('?', q + 1);
  // For "01?30?x", q is 2 and end is 5, so 5 - 2 - 1 = 2 characters are taken: "30".
  SecondaryLanguage.assign(pair, q + 1, end == std::string::npos ? std::string::npos : end - q - 1);

  // Once a pair has held the right-to-left language, labels keep aligning
  // for it: the flag is never cleared.
  if (CurrentLanguage == kRightToLeftCode || SecondaryLanguage == kRightToLeftCode) IsRTL = true;

  // A failed load skips the layout, the events and loadOnce. If it was the first load, the next
  // successful one still counts as the first.
  if (!loadCurrentLanguage()) return;
  // The UI mirrors for a right-to-left language where the module asks for it.
  if (UiLayout* layout = scene().service<UiLayout>()) layout->setLanguage(scene(), CurrentLanguage);

  // Texts and fonts must be in place before the events, because the labels read them from the
  // manager in their handlers. The first load raises nothing; labels get their first text from
  // their own end-of-frame refresh.
  if (loadOnce) {
    OnLocalizeEvent.raise(CurrentFont);
    OnLanguageChangeEvent.raise();
  } else if (CurrentLanguage != SecondaryLanguage) {
    // A pair such as "01?01" has no other language to switch to, so it keeps its distance-field
    // texts.
    showUiTwins();
  }
  loadOnce = true;
}

// The first list entry whose asset name contains CurrentLanguage wins, so list order matters when
// several names match. The old texts are dropped before the search, whatever its result.
bool LocalizationManager::loadCurrentLanguage() {
  localizationText = LanguageTexts();
  for (const LocalizationData& data : m_LocalizationDataList) {
    const TextAsset* file = data.m_FileName;
    if (!file || file->name.find(CurrentLanguage) == std::string::npos) continue;
    CurrentFont = data.m_Font;
    CurrentSdfFont = data.m_SdfFont;
    std::string error;
    if (!readLanguageTexts(file->text, localizationText, error)) {
      scene().log().info("LocalizationManager on '" + gameObject().name + "': the language file \"" + file->name +
                          "\"" + (file->file.empty() ? std::string() : " (" + file->file + ")") +
                          " is not a JSON object of texts: " + error);
      // The fonts already belong to the new language here, and readLanguageTexts has left the
      // texts empty, so lookups give missingTextString until a later load succeeds.
      return false;
    }
    return true;
  }
  // No matching entry still counts as success: the language change goes on with no texts and with
  // the previous fonts.
  return true;
}

// Texts are paired by index up to the shorter list, and a missing twin does not stop the other
// from being switched.
void LocalizationManager::showUiTwins() {
  const size_t n = std::min(allSdfText.size(), allUiText.size());
  for (size_t i = 0; i < n; ++i) {
    if (SdfText* sdf = allSdfText[i].get()) sdf->setEnabled(false);
    if (UiText* ui = allUiText[i].get()) ui->setEnabled(true);
  }
}

// The result refers into the text map or to missingTextString. The next SetLanguage replaces the
// map, so a caller that keeps the text must copy it.
const std::string& LocalizationManager::GetLocalizedValue(const std::string& key) {
  auto it = localizationText.find(key);
  return it == localizationText.end() ? missingTextString : it->second;
}

void LocalizationManager::SetAudioMute(bool mute) {
  for (const Ref<AudioSource>& source : allSources)
    if (AudioSource* s = source.get()) s->mute = mute;
}

// Colour goes one way, from the distance-field text to its UI twin, and is copied even when the
// source is disabled, so a colour change made on the hidden text still shows on the visible one.
void LocalizationManager::update() {
  const size_t n = std::min(allSdfText.size(), allUiText.size());
  for (size_t i = 0; i < n; ++i) {
    SdfText* sdf = allSdfText[i].get();
    UiText* ui = allUiText[i].get();
    if (sdf && ui) ui->color = sdf->color;
  }
}

// Drops the label subscriptions, so nothing raised after this point reaches them.
void LocalizationManager::onApplicationQuit() { OnLocalizeEvent.clear(); }

namespace {

Json textsJson(const LanguageTexts& texts) {
  // Sorted, so that a reading is the same from run to run.
  std::vector<const LanguageTexts::value_type*> entries;
  entries.reserve(texts.size());
  // Pointers avoid copying the strings and stay valid because the map does not change during the
  // call.
  for (const auto& e : texts) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
  Json out = Json::object();
  for (auto* e : entries) out[e->first] = e->second;
  return out;
}

// All or nothing: the members are gathered aside and moved in at the end. For {"a": "x", "b": 3}
// the error names b, and the former texts stay, without a.
bool writeTexts(LanguageTexts& texts, const Json& v, ValueIo& io) {
  if (!v.is_object()) {
    io.error("expected an object of texts");
    return false;
  }
  LanguageTexts values;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!it.value().is_string()) {
      io.error("the member \"" + it.key() + "\" is not a text");
      return false;
    }
    values.insert_or_assign(it.key(), it.value().get<std::string>());
  }
  texts = std::move(values);
  return true;
}

}  // namespace

void LocalizationData::describe(TypeBuilder<LocalizationData>& t) {
  t.name("Vendrake.Localization.LocalizationData")
      .field<&LocalizationData::m_FileName>("m_FileName")
      .field<&LocalizationData::m_Font>("m_Font")
      .field<&LocalizationData::m_SdfFont>("m_SdfFont");
}

void LocalizationItem::describe(TypeBuilder<LocalizationItem>& t) {
  t.name("Vendrake.Localization.LocalizationItem")
      .field<&LocalizationItem::key>("key")
      .field<&LocalizationItem::value>("value");
}

// Writing localizationText replaces the map without raising an event, so labels show the new texts
// only at their next refresh.
void LocalizationManager::describe(TypeBuilder<LocalizationManager>& t) {
  using C = LocalizationManager;
  t.name("Vendrake.Localization.LocalizationManager").base<Component>()
      .staticField("instance", &C::instance)
      .property("OnLocalizeEvent", [](const C& c) { return c.OnLocalizeEvent.describe(); })
      .property("OnLanguageChangeEvent", [](const C& c) { return c.OnLanguageChangeEvent.describe(); })
      .field<&C::CurrentLanguage>("CurrentLanguage")
      .field<&C::SecondaryLanguage>("SecondaryLanguage")
      .field<&C::CurrentFont>("CurrentFont")
      .field<&C::CurrentSdfFont>("CurrentSdfFont")
      .field<&C::IsRTL>("IsRTL")
      .field<&C::languageCode>("languageCode")
      .property("localizationText", [](const C& c) { return textsJson(c.localizationText); },
                [](C& c, const Json& v, ValueIo& io) { return writeTexts(c.localizationText, v, io); }, true)
      .field<&C::m_LocalizationDataList>("m_LocalizationDataList")
      .field<&C::missingTextString>("missingTextString")
      .field<&C::loadOnce>("loadOnce")
      .field<&C::allSources>("allSources")
      .field<&C::allSdfText>("allSdfText")
      .field<&C::allUiText>("allUiText")
      .op<&C::SetLanguage>("SetLanguage")
      .op<&C::GetLocalizedValue>("GetLocalizedValue")
      .op<&C::SetAudioMute>("SetAudioMute");
}

}  // namespace exhibit
