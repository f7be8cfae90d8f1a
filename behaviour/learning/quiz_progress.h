#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class LocalizationManager;
class StateMachine;
class UiText;
class WidgetLabel;

// KV_Data.QuizProgress: a text that shows how far a learner is, such as
// "Question 3 of 12" or "You scored 9 of 12", in the current language. The
// text of `key` is the pattern: "{0}" becomes the count and "{1}" the total.
// What it counts (`counts`):
//   "question"   the locate quiz's question shown (1 for the first)
//   "score"      locate questions answered right at the first tap
//   "assembled"  correct drops of the drag exercise (of `total`)
//   "variable"   the int variables `countVariable` and `totalVariable` of `machine`
// For "question" and "score" the total is the quiz's length. The text is
// written only when a number or the language changed.
class QuizProgress : public Component {
 public:
  std::string key;
  std::string counts = "question";
  int total = 0;
  Ref<StateMachine> machine;
  std::string countVariable;
  std::string totalVariable;
  // The current numbers; false when there is nothing to count yet.
  bool numbers(int& count, int& of);
  // Writes the text now.
  void Refresh();

  void start() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

  static void describe(TypeBuilder<QuizProgress>& t);

 private:
  enum class Source { Question, Score, Assembled, Variable, Unknown };
  Source source_ = Source::Question;
  int shownCount_ = -1;
  int shownTotal_ = -1;
  bool languageChanged_ = true;
  Ref<LocalizationManager> subscribedTo_;
};

}  // namespace exhibit
