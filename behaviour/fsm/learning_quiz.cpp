/*
 * Reports the beginning or the completion of a named quiz to the scene's learning record when a
 * state is entered, then finishes within the same call.
 */
#include "behaviour/fsm/learning_quiz.h"

#include "engine/core/scene.h"

namespace exhibit {

void LearningQuiz::reset() {
  quiz = FsmString();
  questions = FsmInt(0);
  completes = false;
}

void LearningQuiz::onEnter() {
  const std::string& name = quiz.value();
  // An empty name reports nothing, but the action still finishes below, so the state is not held
  // up.
  if (!name.empty()) {
    // The question count is read only when a quiz begins.
    if (completes) scene().learning().quizCompleted(name);
    else scene().learning().quizStarted(name, questions.value());
  }
  finish();
}

std::string LearningQuiz::errorCheck() const {
  if (quiz.value().empty()) return "This action requires a quiz name!";
  return {};
}

void LearningQuiz::describe(TypeBuilder<LearningQuiz>& t) {
  using A = LearningQuiz;
  t.name("LearningQuiz").base<FsmAction>()
      .field<&A::quiz>("quiz")
          .about("the quiz: the name of the group whose objects are its questions")
      .field<&A::questions>("questions")
          .about("how many questions it has, when it begins")
      .field<&A::completes>("completes")
          .about("false: the quiz begins; true: it is completed and scored");
}

}  // namespace exhibit
