#pragma once
#include <optional>

#include "engine/core/json.h"
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exhibit {

// The optional "learning" block of a scene's settings: what makes the lesson
// completed and passed. Without it, the first quiz completed completes the
// lesson and there is no pass or fail.
struct LearningSettings {
  std::vector<std::string> quizzes;   // every one must be completed; empty: any one
  std::optional<float> masteryScore;  // 0..1 of the completed quizzes' score
  std::string title;                  // shown by a learning platform; "" : the module's folder name
};

enum class LearningEventKind { Answered, QuizStarted, QuizCompleted, ViewEntered, LessonCompleted };
const char* learningEventKindName(LearningEventKind kind);

// What a learner did, as a learning platform records it.
struct LearningEvent {
  LearningEventKind kind = LearningEventKind::Answered;
  long frame = 0;
  double time = 0.0;  // learner time in seconds since the record began
  std::string quiz;   // answered, quiz events
  std::string question, response;  // answered
  bool correct = false;
  int attempt = 0;
  double latency = 0.0;  // seconds since the question was shown or last answered
  int raw = 0, max = 0;  // quiz completed, lesson completed
  double scaled = 0.0;
  std::string view;    // view entered
  std::string status;  // lesson completed: "completed", "passed" or "failed"
};

// The learning events of a run, reported by the behaviours that judge
// answers and switch views. Only answers and view changes write here, never a
// steady frame.
class LearningRecord {
 public:
  void setSettings(const LearningSettings& settings) { settings_ = settings; }
  const LearningSettings& settings() const { return settings_; }
  // The scene's frame clock: learner time is unscaled time summed over frames.
  void advance(long frame, double deltaTime) {
    endFrame();
    frame_ = frame;
    now_ += deltaTime;
  }
  double now() const { return now_; }

  // A quiz of `questions` questions begins (again): its answers so far are forgotten.
  void quizStarted(std::string_view quiz, int questions);
  // Latency of the next answer in the quiz is measured from here.
  void questionShown(std::string_view quiz, std::string_view question);
  // One answer; the same question answered again in the same frame is the
  // same answer judged against another candidate, and right if either is.
  void answered(std::string_view quiz, std::string_view question, std::string_view response, bool correct);
  // Scores the quiz: raw is the questions right at the first attempt.
  void quizCompleted(std::string_view quiz);
  // Recorded when `view` differs from the current one.
  void viewEntered(std::string_view view);

  // The state a learning platform keeps between sessions (SCORM's
  // suspend_data): the quizzes' answers and scores, the view, the status and
  // the learner time, as compact text of at most `limit` characters (the
  // answers are left out first, then everything but the scores). Events are
  // not part of it: they were reported when they happened.
  std::string saveState(size_t limit = 4096) const;
  // Takes a state saveState wrote; false (and nothing changed, `why` set)
  // for text that is not one, such as another content's or a cut one.
  bool restoreState(std::string_view text, std::string& why);
  // The view a restored state was in, once: the host re-enters it.
  std::string takeResumeView() { return std::exchange(resumeView_, std::string()); }
  // The learner's place in the quiz shown (one line of text the behaviours
  // write and read; see quiz_resume.h): saved with the state as its "r"
  // line, handed back once after a restore, when the view is entered again.
  void setResume(std::string text) { resume_ = std::move(text); }
  std::string takeResume() { return std::exchange(resumedText_, std::string()); }

  // A quiz's take so far.
  struct QuizTake {
    std::string name;
    int questions = 0;
    double shownAt = 0.0;
    std::vector<std::pair<std::string, int>> attempts;  // question, answers so far
    std::vector<std::string> firstRight;
    bool completed = false;
    int raw = 0, max = 0;
  };
  // A relaunch enters a quiz's view again, which starts a new take of it:
  // the takes are held out before and put back after, the take of `resumed`
  // (the quiz whose place was restored; "" none) replacing the one begun
  // since. No event is recorded.
  std::vector<QuizTake> holdTakes() { return std::exchange(quizzes_, {}); }
  void putBackTakes(std::vector<QuizTake>&& held, std::string_view resumed);

  const std::vector<LearningEvent>& events() const { return events_; }
  // "incomplete" until the lesson completed, then "completed", "passed" or "failed".
  const std::string& status() const { return status_; }
  // Called for every event once it is final (an answer at the next event or
  // frame, or at flushEcho).
  void setEcho(void (*echo)(const LearningEvent&, void*), void* context) {
    echo_ = echo;
    echoContext_ = context;
  }
  void flushEcho() const;
  // The frame's answers are final: the host may have read them.
  void endFrame() {
    flushEcho();
    sealed_ = events_.size();
  }

 private:
  using Quiz = QuizTake;
  Quiz& quiz(std::string_view name);
  void record(LearningEvent event);
  void checkLesson();

  LearningSettings settings_;
  std::vector<LearningEvent> events_;
  std::vector<Quiz> quizzes_;
  std::string view_;
  std::string resumeView_;
  std::string resume_;       // written with the state
  std::string resumedText_;  // read from a restored state, not yet taken
  std::string status_ = "incomplete";
  long frame_ = 0;
  double now_ = 0.0;
  void (*echo_)(const LearningEvent&, void*) = nullptr;
  void* echoContext_ = nullptr;
  mutable size_t echoed_ = 0;
  size_t sealed_ = 0;  // events before it are final
};

// An event's fields by the names scenarios and the web player use (only those its kind has).
Json learningEventJson(const LearningEvent& event);

// A small JSON writer: objects, arrays, texts, numbers and bools.
struct JsonText {
  std::string out;
  bool fresh = true;  // no value yet at this level
  void open(char c) { comma(), out += c, fresh = true; }
  void close(char c) { out += c, fresh = false; }
  void key(std::string_view k);
  void string(std::string_view v) { comma(), text(v); }
  void number(double v);
  void boolean(bool v) { comma(), out += v ? "true" : "false"; }

 private:
  void comma();
  void text(std::string_view v);
};
// The event as JSON text, with learningEventJson's fields.
void writeLearningEvent(JsonText& w, const LearningEvent& event);

// One line for `--events`: "answered locate Nucleus response=Vacuole wrong attempt=1 latency=1.60s".
std::string learningEventText(const LearningEvent& event);

}  // namespace exhibit
