#pragma once
#include <string>
#include <string_view>
#include <vector>


namespace exhibit {

class Scene;

// The learner's place in the quiz shown now, as one line of text that a
// reload or a relaunch puts back (the page's storage, a learning platform's
// suspended state):
//
//   exhibit-quiz/1 MODULE [G=LANGUAGES] [L=ORDER/AT/SCORE/FLAGS] [A=PLACED] [N=NAMED]
//
// MODULE is eight hex digits over the quizzes' question and piece ids
// (their order aside) and the names quiz's places, so a text saved for
// another module (or another version of this one) is refused; a text
// without N= may carry the hash without the names quiz (written before it
// resumed). G is the language pair ("30?01"). L is
// the locate quiz: its question order (each question's rank among the
// questions by id, joined by '.'), the question shown, the score and two
// flags ('m' a wrong tap on the question shown, 'c' completed, '-'
// neither). A is the assembly: the indices of the pieces placed.
// The state-machine exercises (the names quiz, the word equation) have no
// place here: they start again when their view is entered.
struct QuizResume {
  std::string module;
  std::string language;  // "" : none saved
  bool locate = false;
  std::vector<int> order;
  int at = 0, score = 0;
  bool missed = false, complete = false;
  bool assemble = false;
  std::vector<int> placed;
  bool names = false;
  std::vector<int> named;
};

constexpr std::string_view kNamesQuizMachine = "names quiz";

constexpr std::string_view kQuizResumeMark = "exhibit-quiz/1";

// The text for the scene as it is now (only the quiz whose view is shown).
std::string quizResumeText(Scene& scene);

// Reads a text and checks it against the scene; false with `why` (and
// nothing changed) for text that is not one, from another module, or that
// does not fit the scene's quizzes.
bool parseQuizResume(Scene& scene, std::string_view text, QuizResume& out, std::string& why);

// Sets the saved language (before the view is entered again).
void applyResumeLanguage(Scene& scene, const QuizResume& resume);

// Puts the quiz back, once its view has been entered again; `resumed` is
// set to the learning record's name of the quiz put back ("" none), whose
// take held from before (LearningRecord::holdTakes) carries on. Sounds,
// feedback and learning events of the answers are not repeated. False with
// `why` when the quiz's view is not the one shown.
bool applyQuizResume(Scene& scene, const QuizResume& resume, std::string& resumed, std::string& why);

}  // namespace exhibit
