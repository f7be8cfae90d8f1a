/*
 * Chooses which language's objects and strings are on show, in two independent ways. GetLanguage
 * gathers the marked English and Hindi objects at creation, then at start-up activates one set and
 * deactivates the other by the number found on the "Launch" object. The languageclick component
 * instead rewrites label texts on each call, taking turns between an English and an Arabic array
 * matched to the labels by position.
 */
#include "behaviour/localization/bilingual_switch.h"

#include "behaviour/common/instance.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {

namespace {

// Goes through the held references and skips the empty ones, so a marker whose object has gone
// does no harm to the rest.
template <class T>
void setActive(const std::vector<Ref<T>>& markers, bool active) {
  for (const Ref<T>& m : markers)
    if (T* c = m.get()) c->gameObject().setActive(active);
}

// Keeps the order of `found`, which LanguageChange relies on to pair labels with strings by index.
template <class T>
std::vector<Ref<T>> refsOf(const std::vector<T*>& found) {
  std::vector<Ref<T>> out;
  out.reserve(found.size());
  for (T* c : found) out.emplace_back(c);
  return out;
}

}  // namespace

void AARDemo::describe(TypeBuilder<AARDemo>& t) {
  t.name("AARDemo").base<Component>().field<&AARDemo::Language>("Language")
      .about("the launch language: 1 English, 2 Hindi");
}

void EnglishLang::describe(TypeBuilder<EnglishLang>& t) { t.name("EnglishLang").base<Component>(); }

void HindiLang::describe(TypeBuilder<HindiLang>& t) { t.name("HindiLang").base<Component>(); }

// Gathering has to come before `start`, which hides one set: a search made after that would miss
// the hidden objects.
void GetLanguage::awake() {
  // Markers on inactive objects are not found, so the switch never shows them.
  EnglishLanguge = refsOf(scene().findAll<EnglishLang>());
  HindiLanguge = refsOf(scene().findAll<HindiLang>());
}

void GetLanguage::start() {
  GameObject* launch = scene().findObject("Launch");
  AARDemo* demo = launch ? launch->getComponent<AARDemo>() : nullptr;
  // Without a "Launch" object carrying AARDemo, the language text and all markers stay as the
  // scene set them.
  if (!demo) return;
  sslLanguage = Ref<AARDemo>(demo);
  // The number is kept as text and compared as text below. A value of 3 is stored as "3", matches
  // neither branch and leaves every marker as it was.
  passlanguage = std::to_string(demo->Language);
  // The hiding step runs last, so an object marked for both ends hidden.
  if (passlanguage == "1") {
    setActive(EnglishLanguge, true);
    setActive(HindiLanguge, false);
  } else if (passlanguage == "2") {
    setActive(HindiLanguge, true);
    setActive(EnglishLanguge, false);
  }
}

void GetLanguage::describe(TypeBuilder<GetLanguage>& t) {
  using C = GetLanguage;
  t.name("GetLanguage").base<Component>()
      .field<&C::passlanguage>("passlanguage")
          .about("the launch language number as decimal text (\"1\", \"2\", ...), set at start-up")
      .field<&C::sslLanguage>("sslLanguage")
          .about("the component found on \"Launch\" at start-up")
      .field<&C::EnglishLanguge>("EnglishLanguge")
          .about("(English language) every EnglishLang on an active object, gathered at creation")
      .field<&C::HindiLanguge>("HindiLanguge")
          .about("(Hindi language) every HindiLang on an active object, gathered at creation");
}

LanguageText* LanguageText::Instance(Scene& scene) { return instanceOf(scene, instance); }

void LanguageText::describe(TypeBuilder<LanguageText>& t) {
  t.name("LanguageText").base<Component>()
      .field<&LanguageText::BilangualText>("BilangualText")
          .about("the UI text that shows the English or the Arabic string")
      .staticField("instance", &LanguageText::instance)
          .about("the component found by Instance");
}

// The position of a label in this list decides which string it gets, so both string arrays must
// follow the order in which the search returns the labels.
void languageclick::start() { BiLangual = refsOf(scene().findAll<LanguageText>()); }

void languageclick::LanguageChange() {
  // The old value picks the array and is flipped afterwards: with `toggle` false this call writes
  // English and leaves true, so the next call writes Arabic. The flip comes before the loop, so a
  // call that stops early on an error still advances the language.
  const bool arabic = toggle;
  toggle = !toggle;
  const std::vector<std::string>& strings = arabic ? Arabic : English;
  const char* which = arabic ? "Arabic" : "English";
  for (size_t i = 0; i < BiLangual.size(); ++i) {
    LanguageText* marker = BiLangual[i].get();
    // A label that has gone is passed over but its index is still used up, so the labels after it
    // keep their own strings.
    if (!marker) continue;
    // Labels before the gap have already changed. With 3 labels and 2 strings, labels 0 and 1 get
    // their text, then label 2 logs the error and ends the call. Strings beyond the number of
    // labels are ignored.
    if (i >= strings.size()) {
      scene().log().error("languageclick on '" + gameObject().name + "': " + which + " has " +
                          std::to_string(strings.size()) + (strings.size() == 1 ? " string" : " strings") + " for " +
                          std::to_string(BiLangual.size()) + (BiLangual.size() == 1 ? " label" : " labels") + "; label " + std::to_string(i) + " and those after it keep their text");
      return;
    }
    WidgetLabel* label = marker->gameObject().getComponent<WidgetLabel>();
    // Stops the whole call rather than skipping one label; those earlier in the list already show
    // the new language.
    if (!label) {
      scene().log().error("languageclick on '" + gameObject().name + "': '" + marker->gameObject().name +
                          "' has no engine.WidgetLabel to show the " + which + " string; the labels after it keep "
                          "their text");
      return;
    }
    label->text = strings[i];
  }
}

void languageclick::describe(TypeBuilder<languageclick>& t) {
  using C = languageclick;
  // `toggle` is registered through a getter that returns its value as Json, while the other
  // members are registered as fields.
  t.name("languageclick").base<Component>()
      .field<&C::English>("English")
          .about("English string for each toggled label")
      .field<&C::Arabic>("Arabic")
          .about("Arabic string for each toggled label")
      .field<&C::BiLangual>("BiLangual")
          .about("(bilingual) the toggled labels, gathered at start-up")
      .property("toggle", [](const C& c) { return Json(c.toggle); })
          .about("which array the next call uses: false = `English`, true = `Arabic`")
      .op<&C::LanguageChange>("LanguageChange");
}

}  // namespace exhibit
