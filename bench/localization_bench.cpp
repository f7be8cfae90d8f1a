#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "behaviour/localization/language_file.h"
#include "behaviour/localization/localization_label.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/scene.h"
#include "engine/render/font.h"
#include "engine/render/text_asset.h"
#include "engine/ui/ui_text.h"
#include "engine/widgets/widget_label.h"

namespace exhibit::bench {
namespace {

// A language file of about `bytes` bytes: many keys whose texts mix Latin,
// Arabic and Devanagari script, with a few escapes, as a large module's
// captions and descriptions would.
std::string languageFile(size_t bytes) {
  static const char* const pieces[] = {
      "The nucleus holds the cell's DNA",
      "\xD8\xAA\xD8\xAD\xD9\x85\xD9\x84 \xD8\xA7\xD9\x84\xD9\x86\xD9\x88\xD8\xA7\xD8\xA9 \xD8\xA7\xD9\x84\xD8\xAD\xD9\x85\xD8\xB6",
      "\xE0\xA4\x95\xE0\xA5\x8B\xE0\xA4\xB6\xE0\xA4\xBF\xE0\xA4\x95\xE0\xA4\xBE \xE0\xA4\x95\xE0\xA4\xBE \xE0\xA4\x95\xE0\xA5\x87\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\x95",
      "Step \\\"two\\\":\\n drag the part\\tinto place",
      "mitochondria \xE2\x80\x94 \xD9\x85\xD9\x8A\xD8\xAA\xD9\x88\xD9\x83\xD9\x88\xD9\x86\xD8\xAF\xD8\xB1\xD9\x8A\xD8\xA7",
  };
  std::string out = "{\n";
  for (size_t i = 0; out.size() < bytes; ++i) {
    if (i) out += ",\n";
    out += "  \"module.part" + std::to_string(i % 97) + ".text" + std::to_string(i) + "\": \"";
    out += pieces[i % 5];
    out += ' ';
    out += pieces[(i * 7 + 3) % 5];
    out += "\"";
  }
  out += "\n}\n";
  return out;
}

const std::string& fiveMegabytes() {
  static const std::string text = languageFile(5u << 20);
  return text;
}

// Reference: the JSON library's own parse of the same bytes into its document.
void BM_LanguageFile5MB_LibraryParse(benchmark::State& state) {
  const std::string& text = fiveMegabytes();
  for (auto _ : state) {
    nlohmann::json doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LanguageFile5MB_LibraryParse)->Unit(benchmark::kMillisecond);

// The same bytes read into the manager's text map (the map of the previous
// round is let go inside the loop, as a language change does).
void BM_LanguageFile5MB_ReadIntoMap(benchmark::State& state) {
  const std::string& text = fiveMegabytes();
  std::string error;
  size_t keys = 0;
  for (auto _ : state) {
    LanguageTexts texts;
    if (!readLanguageTexts(text, texts, error)) state.SkipWithError(error.c_str());
    keys = texts.size();
    benchmark::DoNotOptimize(texts);
  }
  state.counters["keys"] = static_cast<double>(keys);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LanguageFile5MB_ReadIntoMap)->Unit(benchmark::kMillisecond);

// A language change in a scene of 1,000 localized labels (widget label and UI
// text each): the new file is read, then every label refreshes.
void BM_LanguageSwitch1000Labels(benchmark::State& state) {
  Scene scene;
  auto addText = [&](const std::string& name, std::string text) {
    auto asset = std::make_unique<TextAsset>();
    asset->name = name;
    asset->text = std::move(text);
    return static_cast<TextAsset*>(scene.assets().add(TextAsset::kKind, name, std::move(asset)));
  };
  auto addFont = [&](const std::string& name) {
    auto font = std::make_unique<Font>();
    font->name = name;
    return static_cast<Font*>(scene.assets().add(Font::kKind, name, std::move(font)));
  };
  constexpr int kLabels = 1000;
  std::string english = "{", arabic = "{";
  for (int i = 0; i < kLabels; ++i) {
    const std::string key = "\"label." + std::to_string(i) + "\": ";
    english += (i ? "," : "") + key + "\"Part number " + std::to_string(i) + " of the model\"";
    arabic += (i ? "," : "") + key + "\"\xD8\xA7\xD9\x84\xD8\xAC\xD8\xB2\xD8\xA1 \xD8\xB1\xD9\x82\xD9\x85 " +
              std::to_string(i) + " \xD9\x85\xD9\x86 \xD8\xA7\xD9\x84\xD9\x86\xD9\x85\xD9\x88\xD8\xB0\xD8\xAC\"";
  }
  english += "}";
  arabic += "}";

  scene.beginLoading();
  auto* manager = scene.createObject("Localization")->addComponent<LocalizationManager>();
  manager->languageCode = "01?30";
  manager->m_LocalizationDataList = {{addText("strings_01", english), addFont("Latin"), nullptr},
                                     {addText("strings_30", arabic), addFont("Naskh"), nullptr}};
  for (int i = 0; i < kLabels; ++i) {
    GameObject* o = scene.createObject("Label");
    o->addComponent<WidgetLabel>()->setPivot(i % 2 ? WidgetPivot::Left : WidgetPivot::TopRight);
    o->addComponent<UiText>();
    o->addComponent<LocalizationLabel>()->key = "label." + std::to_string(i);
  }
  scene.finishLoading();
  scene.frame(1.0f / 60);

  bool arabicNext = true;
  for (auto _ : state) {
    manager->SetLanguage(arabicNext ? "30?01" : "01?30");
    arabicNext = !arabicNext;
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LanguageSwitch1000Labels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace exhibit::bench
