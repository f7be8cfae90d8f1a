#pragma once
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// LearningQuiz: tells the learning record that a state machine's quiz
// begins or is done, as the locate and assembly quizzes report themselves.
// The answers are those its KVObjectCompare actions judge, recorded under
// the name of the group holding the questions (the parent of each machine's
// object): `quiz` names that group. On enter, without `completes`, the quiz
// of `questions` questions begins (again; its answers so far are forgotten);
// with it, the quiz is completed and scored. Finishes at once.
class LearningQuiz : public FsmAction {
 public:
  FsmString quiz;
  FsmInt questions = FsmInt(0);
  bool completes = false;

  void reset() override;
  void onEnter() override;
  std::string errorCheck() const override;

  static void describe(TypeBuilder<LearningQuiz>& t);
};

}  // namespace exhibit
