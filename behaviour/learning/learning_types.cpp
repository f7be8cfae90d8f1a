/*
 * Adds the learning module's component types to the registry it is handed, one call for each type.
 */
#include "behaviour/behaviour_types.h"
#include "behaviour/learning/clickarrow.h"
#include "behaviour/learning/drag_and_assemble.h"
#include "behaviour/learning/labels_manager.h"
#include "behaviour/learning/mode_buttons.h"
#include "behaviour/learning/quiz_progress.h"
#include "behaviour/learning/random_questions.h"
#include "behaviour/learning/select_label.h"
#include "behaviour/learning/translate_act.h"
#include "engine/core/registry.h"

namespace exhibit {

// The names the types go by come from their own describe functions, not from the class names:
// ClickEvaluate, for example, is called CilckEvaluate there.
void registerLearningTypes(Registry& registry) {
  registry.add<SelectLabel>();
  registry.add<SelectHighlight>();
  registry.add<TextHighlight>();
  registry.add<Description>();
  registry.add<RandomQuestions>();
  registry.add<QuizProgress>();
  registry.add<LabelsManager>();
  registry.add<DragAndAssemble>();
  registry.add<ClickEvaluate>();
  registry.add<ClickLearning>();
  registry.add<ClickMenu>();
  registry.add<Clickarrow>();
  registry.add<TranslateAct>();
}

}  // namespace exhibit
