#include <gtest/gtest.h>

#include "engine/core/learning_record.h"

namespace exhibit {
namespace {

// Two quizzes, "a" (two questions, one wrong first) and "b" (one question,
// right), under each completion rule.
TEST(LearningRecord, CompletionRules) {
  struct Case {
    const char* name;
    std::vector<std::string> quizzes;
    std::optional<float> mastery;
    const char* afterA;  // status once "a" is completed
    const char* afterB;  // status once "b" is completed too
  };
  const std::vector<Case> cases = {
      {"any quiz, no mastery", {}, std::nullopt, "completed", "completed"},
      {"any quiz, mastery over both", {}, 0.6f, "failed", "passed"},  // 1/2, then 2/3
      {"both required", {"a", "b"}, std::nullopt, "incomplete", "completed"},
      {"both required, mastery", {"a", "b"}, 0.7f, "incomplete", "failed"},
      {"only b required", {"b"}, 1.0f, "incomplete", "passed"},
      {"a quiz never run", {"a", "c"}, std::nullopt, "incomplete", "incomplete"},
  };
  for (const Case& c : cases) {
    LearningRecord r;
    r.setSettings({c.quizzes, c.mastery, ""});
    r.quizStarted("a", 2);
    r.answered("a", "q1", "x", false);
    r.advance(1, 0.5);
    r.answered("a", "q1", "q1", true);
    r.answered("a", "q2", "q2", true);
    r.quizCompleted("a");
    EXPECT_EQ(r.status(), c.afterA) << c.name;
    r.quizStarted("b", 1);
    r.answered("b", "q", "q", true);
    r.quizCompleted("b");
    EXPECT_EQ(r.status(), c.afterB) << c.name;
  }
}

TEST(LearningRecord, AttemptsLatencyAndScores) {
  LearningRecord r;
  r.quizStarted("a", 3);
  r.advance(1, 1.25);
  r.answered("a", "q1", "x", false);
  r.advance(2, 0.5);
  r.answered("a", "q1", "q1", true);
  r.questionShown("a", "q2");
  r.advance(3, 2.0);
  r.answered("a", "q2", "q2", true);
  r.quizCompleted("a");
  const auto& e = r.events();
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[1].attempt, 1);
  EXPECT_DOUBLE_EQ(e[1].latency, 1.25);
  EXPECT_EQ(e[2].attempt, 2);
  EXPECT_DOUBLE_EQ(e[2].latency, 0.5);
  EXPECT_DOUBLE_EQ(e[3].latency, 2.0);
  // One of three right at the first attempt: the unanswered third counts against.
  EXPECT_EQ(e[4].kind, LearningEventKind::QuizCompleted);
  EXPECT_EQ(e[4].raw, 1);
  EXPECT_EQ(e[4].max, 3);
  EXPECT_EQ(e[5].kind, LearningEventKind::LessonCompleted);
  EXPECT_EQ(e[5].status, "completed");
  EXPECT_DOUBLE_EQ(e[5].time, 3.75);
  // A retake starts the attempts again; a weaker result after a pass keeps the pass.
  r.setSettings({{}, 0.5f, ""});
  r.quizStarted("a", 1);
  r.answered("a", "q1", "q1", true);
  r.quizCompleted("a");
  EXPECT_EQ(r.events().back().status, "passed");
  EXPECT_EQ(r.events()[r.events().size() - 3].attempt, 1);
  r.quizStarted("a", 1);
  r.answered("a", "q1", "x", false);
  r.quizCompleted("a");
  EXPECT_EQ(r.status(), "passed");
  EXPECT_EQ(r.events().back().kind, LearningEventKind::QuizCompleted);
  // A view entered twice in a row is one event.
  const size_t before = r.events().size();
  r.viewEntered("labels");
  r.viewEntered("labels");
  r.viewEntered("process");
  EXPECT_EQ(r.events().size(), before + 2);
}

// One drop compared with each piece of its part in turn, in one frame, is one
// answer: right when a piece matched; the echo sees only the final answer.
TEST(LearningRecord, AnAnswerJudgedAgainInTheSameFrameIsOneAnswer) {
  struct Case {
    const char* name;
    std::vector<bool> judged;  // the comparisons of the first drop, in one frame
    bool correct;
    int raw;
  };
  const std::vector<Case> cases = {
      {"the third piece matches", {false, false, true}, true, 1},
      {"no piece matches", {false, false, false}, false, 0},
      {"the first piece matches", {true}, true, 1},
  };
  for (const Case& c : cases) {
    LearningRecord r;
    std::vector<bool> echoed;
    r.setEcho([](const LearningEvent& e, void* out) {
      if (e.kind == LearningEventKind::Answered) static_cast<std::vector<bool>*>(out)->push_back(e.correct);
    }, &echoed);
    r.quizStarted("tags", 1);
    r.advance(1, 0.5);
    for (bool right : c.judged) r.answered("tags", "Tag Chloroplast", right ? "Slot 3" : "Slot", right);
    r.advance(2, 0.5);
    EXPECT_EQ(echoed, std::vector<bool>{c.correct}) << c.name;
    // The next frame's drop is another answer.
    r.answered("tags", "Tag Chloroplast", "Slot 3", true);
    r.quizCompleted("tags");
    r.flushEcho();
    const auto& e = r.events();
    ASSERT_EQ(e.size(), 5u) << c.name;
    EXPECT_EQ(e[1].correct, c.correct) << c.name;
    EXPECT_EQ(e[1].attempt, 1) << c.name;
    EXPECT_EQ(e[2].attempt, 2) << c.name;
    EXPECT_EQ(e[3].raw, c.raw) << c.name;
    EXPECT_EQ(echoed.size(), 2u) << c.name;
  }
}

TEST(LearningRecord, EventTextIsTheJsonFields) {
  LearningRecord r;
  r.quizStarted("a", 2);
  r.answered("a", "q \"1\"\n", "x\\y", false);
  r.viewEntered("labels");
  r.quizCompleted("a");
  for (const LearningEvent& e : r.events()) {
    JsonText w;
    writeLearningEvent(w, e);
    const Json parsed = Json::parse(w.out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << w.out;
    const Json expected = learningEventJson(e);
    ASSERT_EQ(parsed.size(), expected.size()) << w.out;
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (it.value().is_number()) EXPECT_NEAR(parsed[it.key()].get<double>(), it.value().get<double>(), 1e-6) << it.key();
      else EXPECT_EQ(parsed[it.key()], it.value()) << it.key();
  }
}

bool restore(LearningRecord& r, const std::string& text, std::string& why) {
  return r.restoreState(text, why);
}

TEST(LearningRecord, StateRoundTripsAndRefusesForeignText) {
  LearningRecord r;
  r.quizStarted("locate", 2);
  r.answered("locate", "Nucleus", "Vacuole", false);
  r.advance(1, 2.5);  // two answers to one question are two frames apart
  r.answered("locate", "Nucleus", "Nucleus", true);
  r.answered("locate", "Cell Wall", "Cell Wall", true);
  r.quizCompleted("locate");
  r.viewEntered("locate");
  r.advance(10, 10.0);
  const std::string state = r.saveState();

  LearningRecord back;
  std::string why;
  ASSERT_TRUE(restore(back, state, why)) << why;
  EXPECT_EQ(back.status(), "completed");
  EXPECT_DOUBLE_EQ(back.now(), 12.5);
  EXPECT_EQ(back.takeResumeView(), "locate");
  EXPECT_EQ(back.takeResumeView(), "") << "the view is re-entered once";
  EXPECT_EQ(back.saveState(), state);
  // An answer after the restore counts the attempts before it.
  back.answered("locate", "Nucleus", "Nucleus", true);
  EXPECT_EQ(back.events().back().attempt, 3);

  const std::vector<std::string> refused = {
      "", "{\"lesson\": 3}", state.substr(0, state.size() / 2), state.substr(0, state.size() - 1), "bookmark=page7",
      "exhibit-learning/1\ns won\n", "exhibit-learning/1\nq locate\t2\n", "exhibit-learning/1\nt -3\n",
      "exhibit-learning/1\na x\t1\t1\n", "exhibit-learning/1\nz 1\n"};
  for (const std::string& text : refused) {
    LearningRecord other;
    other.advance(1, 2.0);
    EXPECT_FALSE(restore(other, text, why)) << text;
    EXPECT_FALSE(why.empty()) << text;
    EXPECT_DOUBLE_EQ(other.now(), 2.0) << "nothing changed: " << text;
    EXPECT_EQ(other.status(), "incomplete");
  }

  // Over the limit: the answers go first, then all but the scores.
  LearningRecord big;
  big.quizStarted("q", 400);
  for (int i = 0; i < 400; ++i) big.answered("q", "question number " + std::to_string(i), "x", true);
  big.quizCompleted("q");
  const std::string small = big.saveState(4096);
  EXPECT_LE(small.size(), 4096u);
  LearningRecord again;
  ASSERT_TRUE(restore(again, small, why)) << why;
  EXPECT_EQ(again.status(), "completed");
  EXPECT_LE(big.saveState(40).size(), 60u);
}

}  // namespace
}  // namespace exhibit
