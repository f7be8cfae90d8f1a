/*
 * Keeps a text in step with quiz numbers that other objects own. start turns the counts string
 * into a source, update reads that source through numbers once a frame and calls Refresh when a
 * number or the language differs from what was last written, and Refresh fills the localized
 * pattern and puts it on whichever text components the object has. The language event calls
 * Refresh directly, so the text changes without waiting for the next frame.
 */
#include "behaviour/learning/quiz_progress.h"

#include "behaviour/learning/labels_manager.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/fsm/state_machine.h"
#include "engine/ui/ui_text.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {

namespace {

// The font passed in is ignored because Refresh takes the manager's CurrentFont itself.
void languageChanged(Component* c, Font*) { static_cast<QuizProgress*>(c)->Refresh(); }

int intVariable(StateMachine& m, const std::string& name, bool& ok) {
  const FsmVariable* v = m.findVariable(name);
  if (!v || !std::holds_alternative<int>(v->value)) {
    // ok is cleared here but never set to true, so a caller can look up two variables with one
    // flag and test it once.
    ok = false;
    return 0;
  }
  return std::get<int>(v->value);
}

// `pattern` with each "{0}" replaced by `count` and each "{1}" by `of`.
std::string fill(const std::string& pattern, int count, int of) {
  std::string out;
  out.reserve(pattern.size() + 8);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
      out += std::to_string(pattern[i + 1] == '0' ? count : of);
      // Together with the loop's own step this skips all three characters. With a count of 3 and a
      // total of 12, "{0} of {1}" becomes "3 of 12", while "{2}" is copied as it stands.
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

void QuizProgress::start() {
  if (counts == "question") source_ = Source::Question;
  else if (counts == "score") source_ = Source::Score;
  else if (counts == "assembled") source_ = Source::Assembled;
  else if (counts == "variable") source_ = Source::Variable;
  else {
    source_ = Source::Unknown;
    scene().log().warning("QuizProgress on '" + gameObject().name + "': unknown counts '" + counts +
                          "'; expected question, score, assembled or variable");
  }
  Refresh();
}

void QuizProgress::onEnable() {
  if (LocalizationManager* m = LocalizationManager::Instance(scene())) {
    m->OnLocalizeEvent.subscribe(this, &languageChanged);
    subscribedTo_ = Ref<LocalizationManager>(m);
  }
  // Makes the next update write the text even if both numbers are unchanged.
  languageChanged_ = true;
}

void QuizProgress::onDestroy() {
  // Uses the manager remembered when subscribing, since the scene's current one could be another
  // by now.
  if (LocalizationManager* m = subscribedTo_.get()) m->OnLocalizeEvent.unsubscribeAll(this);
}

bool QuizProgress::numbers(int& count, int& of) {
  switch (source_) {
    case Source::Question:
    case Source::Score: {
      const LabelsManager* m = LabelsManager::Instance(scene());
      if (!m) return false;
      count = source_ == Source::Question ? LabelsManager::mlocatecount + 1 : m->locateScore;
      of = m->quizLength();
      break;
    }
    case Source::Assembled:
      count = LabelsManager::mdragcount;
      of = total;
      break;
    case Source::Variable: {
      StateMachine* sm = machine.get();
      if (!sm) return false;
      bool ok = true;
      count = intVariable(*sm, countVariable, ok);
      of = totalVariable.empty() ? total : intVariable(*sm, totalVariable, ok);
      if (!ok) return false;
      break;
    }
    case Source::Unknown:
      return false;
  }
  return true;
}

void QuizProgress::update() {
  int count = 0, of = 0;
  if (!numbers(count, of)) return;
  if (count == shownCount_ && of == shownTotal_ && !languageChanged_) return;
  Refresh();
}

void QuizProgress::Refresh() {
  int count = 0, of = 0;
  // This return and the one for a missing manager leave languageChanged_ as it was, so a text not
  // yet written is tried again by the next update.
  if (!numbers(count, of)) return;
  LocalizationManager* m = LocalizationManager::Instance(scene());
  if (!m) return;
  const std::string text = fill(m->GetLocalizedValue(key), count, of);
  GameObject& o = gameObject();
  if (UiText* ui = o.getComponent<UiText>()) {
    ui->text = text;
    ui->font = m->CurrentFont;
  }
  if (WidgetLabel* w = o.getComponent<WidgetLabel>()) {
    w->text = text;
    w->font = m->CurrentFont;
  }
  shownCount_ = count;
  shownTotal_ = of;
  languageChanged_ = false;
}

void QuizProgress::describe(TypeBuilder<QuizProgress>& t) {
  using C = QuizProgress;
  t.name("KV_Data.QuizProgress").base<Component>()
      .field<&C::key>("key")
      .field<&C::counts>("counts")
      .field<&C::total>("total")
      .field<&C::machine>("machine")
      .field<&C::countVariable>("countVariable")
      .field<&C::totalVariable>("totalVariable")
      .op<&C::Refresh>("Refresh");
}

}  // namespace exhibit
