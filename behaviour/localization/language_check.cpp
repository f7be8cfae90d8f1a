#include "behaviour/localization/language_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "behaviour/localization/language_file.h"
#include "behaviour/localization/localization_label.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_checks.h"
#include "engine/render/text_asset.h"
#include "engine/ui/accessible_name.h"

namespace exhibit {

namespace {

// One language file a manager can load, read as the manager reads it, with
// the place of each of its keys for messages.
struct Language {
  const TextAsset* asset = nullptr;
  const Component* manager = nullptr;
  size_t entry = 0;  // in the manager's m_LocalizationDataList
  bool readable = false;
  LanguageTexts texts;
  std::vector<std::string> keys;  // sorted, for suggestions and a stable order
  JsonDocument document;

  // The file as the scene names it; an inline text has none.
  const std::string& file() const { return asset->file; }
  std::string shown() const { return asset->file.empty() ? "the text asset '" + asset->name + "'" : asset->file; }
};

void placeAt(SceneProblem& p, const Language& language, std::string_view pointer, bool key) {
  if (language.file().empty()) {
    p.component = language.manager;
    p.path = "m_LocalizationDataList/" + std::to_string(language.entry) + "/m_FileName";
    return;
  }
  p.file = language.file();
  const LineColumn lc = language.document.tree.at(pointer, key);
  p.line = lc.line;
  p.column = lc.column;
}

std::string suggestion(const std::string& key, const Language& language) {
  const std::string near = nearestName(key, language.keys);
  return near.empty() ? std::string() : "; did you mean '" + near + "'?";
}

void read(Language& language, std::vector<SceneProblem>& out) {
  std::string error;
  LanguageFilePlace where;
  language.readable = readLanguageTexts(language.asset->text, language.texts, error, &where);
  if (!language.readable) {
    SceneProblem p;
    // The place goes in front of the message: the reader's own "line L, column C: " is not repeated.
    if (where.line > 0 && error.starts_with("line ")) error.erase(0, error.find(": ") + 2);
    p.message = "the language file is not a JSON object of texts: " + error;
    if (language.file().empty()) {
      placeAt(p, language, "", false);
    } else {
      p.file = language.file();
      p.line = std::max(where.line, 1);
      p.column = std::max(where.column, 1);
      if (!where.member.empty()) {
        // A member that is not a text: the document parses, so it can place the key.
        std::vector<LoadError> ignored;
        if (parseJsonDocument(language.file(), language.asset->text, language.document, ignored, false))
          placeAt(p, language, pointerChild("", where.member), true);
      }
    }
    out.push_back(std::move(p));
    return;
  }
  std::vector<LoadError> ignored;
  if (!language.file().empty()) parseJsonDocument(language.file(), language.asset->text, language.document, ignored, false);
  language.keys.reserve(language.texts.size());
  for (const auto& entry : language.texts) language.keys.push_back(entry.first);
  std::sort(language.keys.begin(), language.keys.end());
}

}  // namespace

void checkLanguages(Scene& scene, std::vector<SceneProblem>& out) {
  std::vector<Language> languages;
  std::set<const TextAsset*> seen;
  for (Component* c : scene.componentsOf<LocalizationManager>()) {
    auto* manager = static_cast<LocalizationManager*>(c);
    for (size_t i = 0; i < manager->m_LocalizationDataList.size(); ++i) {
      const TextAsset* asset = manager->m_LocalizationDataList[i].m_FileName;
      if (!asset || !seen.insert(asset).second) continue;
      Language& language = languages.emplace_back();
      language.asset = asset;
      language.manager = manager;
      language.entry = i;
    }
  }
  if (languages.empty()) return;
  for (Language& language : languages) read(language, out);

  // The keys the scene's labels show.
  std::set<std::string> used;
  for (Component* c : scene.componentsOf<LocalizationLabel>()) {
    const auto* label = static_cast<LocalizationLabel*>(c);
    // An empty key is a label that scene data gives its key later (a caption
    // that takes the tapped label's).
    if (label->key.empty()) continue;
    used.insert(label->key);
    std::vector<const Language*> lacking;
    for (const Language& language : languages)
      if (language.readable && !language.texts.count(label->key)) lacking.push_back(&language);
    size_t readable = 0;
    for (const Language& language : languages) readable += language.readable ? 1 : 0;
    if (lacking.size() > 1 && lacking.size() == readable) {
      SceneProblem p;
      p.component = label;
      p.path = "key";
      p.message = "no language file has a text for the key \"" + label->key + "\"; the learner would see \"" +
                  static_cast<const LocalizationManager*>(lacking[0]->manager)->missingTextString + "\"" +
                  suggestion(label->key, *lacking[0]);
      out.push_back(std::move(p));
      continue;
    }
    for (const Language* language : lacking) {
      SceneProblem p;
      p.component = label;
      p.path = "key";
      p.message = "the language file " + language->shown() + " has no text for the key \"" + label->key +
                  "\"; the learner would see \"" + static_cast<const LocalizationManager*>(language->manager)->missingTextString +
                  "\"" + suggestion(label->key, *language);
      out.push_back(std::move(p));
    }
  }

  // A name the player's lists read (engine.AccessibleName) shows its key too.
  for (Component* c : scene.componentsOf<AccessibleName>())
    if (const auto* name = static_cast<AccessibleName*>(c); !name->key.empty()) used.insert(name->key);

  // Keys one language has and another lacks, and keys nothing shows.
  std::map<std::string, const Language*> firstWith;
  for (const Language& language : languages)
    if (language.readable)
      for (const std::string& key : language.keys) firstWith.emplace(key, &language);
  for (const Language& language : languages) {
    if (!language.readable) continue;
    for (const auto& [key, other] : firstWith) {
      if (language.texts.count(key) || used.count(key)) continue;
      // A key a label shows is reported at the label, above.
      SceneProblem p;
      placeAt(p, language, "", false);
      p.message = "no text for the key \"" + key + "\", which " + other->shown() + " has" + suggestion(key, language);
      out.push_back(std::move(p));
    }
    for (const std::string& key : language.keys) {
      if (used.count(key)) continue;
      SceneProblem p;
      placeAt(p, language, pointerChild("", key), true);
      p.warning = true;
      p.message = "no label of the scene shows the key \"" + key + "\"";
      out.push_back(std::move(p));
    }
  }
}

void addLanguageCheck() {
#ifndef __EMSCRIPTEN__
  // Only `exhibit check` runs scene checks: the web player's download leaves it out.
  static bool added = false;  // the check list is process-wide, registries are not
  if (!added) addSceneCheck(&checkLanguages);
  added = true;
#endif
}

}  // namespace exhibit
