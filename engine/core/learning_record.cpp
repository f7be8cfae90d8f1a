#include "engine/core/learning_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/json.h"

namespace exhibit {

const char* learningEventKindName(LearningEventKind kind) {
  switch (kind) {
    case LearningEventKind::Answered: return "answered";
    case LearningEventKind::QuizStarted: return "quizStarted";
    case LearningEventKind::QuizCompleted: return "quizCompleted";
    case LearningEventKind::ViewEntered: return "viewEntered";
    case LearningEventKind::LessonCompleted: return "lessonCompleted";
  }
  return "?";
}

LearningRecord::Quiz& LearningRecord::quiz(std::string_view name) {
  for (Quiz& q : quizzes_)
    if (q.name == name) return q;
  quizzes_.push_back({});
  quizzes_.back().name = std::string(name);
  return quizzes_.back();
}

void LearningRecord::record(LearningEvent event) {
  event.frame = frame_;
  event.time = now_;
  events_.push_back(std::move(event));
  if (echo_) echo_(events_.back(), echoContext_);
}

void LearningRecord::quizStarted(std::string_view name, int questions) {
  Quiz& q = quiz(name);
  q.questions = std::max(0, questions);
  q.shownAt = now_;
  q.attempts.clear();
  q.firstRight.clear();
  q.completed = false;
  LearningEvent e;
  e.kind = LearningEventKind::QuizStarted;
  e.quiz = q.name;
  e.max = q.questions;
  record(std::move(e));
}

void LearningRecord::questionShown(std::string_view name, std::string_view) { quiz(name).shownAt = now_; }

void LearningRecord::answered(std::string_view name, std::string_view question, std::string_view response,
                              bool correct) {
  Quiz& q = quiz(name);
  int attempt = 0;
  for (auto& [text, count] : q.attempts)
    if (text == question) attempt = ++count;
  if (attempt == 0) {
    q.attempts.emplace_back(std::string(question), 1);
    attempt = 1;
    if (correct) q.firstRight.emplace_back(question);
  }
  LearningEvent e;
  e.kind = LearningEventKind::Answered;
  e.quiz = q.name;
  e.question = std::string(question);
  e.response = std::string(response);
  e.correct = correct;
  e.attempt = attempt;
  e.latency = std::max(0.0, now_ - q.shownAt);
  q.shownAt = now_;
  record(std::move(e));
}

void LearningRecord::quizCompleted(std::string_view name) {
  Quiz& q = quiz(name);
  q.completed = true;
  q.raw = static_cast<int>(q.firstRight.size());
  q.max = std::max(q.questions, static_cast<int>(q.attempts.size()));
  LearningEvent e;
  e.kind = LearningEventKind::QuizCompleted;
  e.quiz = q.name;
  e.raw = q.raw;
  e.max = q.max;
  e.scaled = q.max > 0 ? static_cast<double>(q.raw) / q.max : 1.0;
  record(std::move(e));
  checkLesson();
}

void LearningRecord::checkLesson() {
  int raw = 0, max = 0;
  bool done = false;
  if (settings_.quizzes.empty()) {
    for (const Quiz& q : quizzes_)
      if (q.completed) {
        done = true;
        raw += q.raw;
        max += q.max;
      }
  } else {
    done = true;
    for (const std::string& name : settings_.quizzes) {
      auto it = std::find_if(quizzes_.begin(), quizzes_.end(), [&](const Quiz& q) { return q.name == name; });
      if (it == quizzes_.end() || !it->completed) {
        done = false;
        break;
      }
      raw += it->raw;
      max += it->max;
    }
  }
  if (!done) return;
  const double scaled = max > 0 ? static_cast<double>(raw) / max : 1.0;
  std::string status = "completed";
  if (settings_.masteryScore) status = scaled + 1e-9 >= *settings_.masteryScore ? "passed" : "failed";
  // A platform keeps a pass: a later, weaker retake does not undo it.
  if (status == status_ || status_ == "passed") return;
  status_ = status;
  LearningEvent e;
  e.kind = LearningEventKind::LessonCompleted;
  e.raw = raw;
  e.max = max;
  e.scaled = scaled;
  e.status = status;
  record(std::move(e));
}

void LearningRecord::viewEntered(std::string_view view) {
  if (view == view_) return;
  view_ = std::string(view);
  LearningEvent e;
  e.kind = LearningEventKind::ViewEntered;
  e.view = view_;
  record(std::move(e));
}

namespace {
constexpr const char* kStateMark = "exhibit-learning/1";
}

std::string LearningRecord::saveState(size_t limit) const {
  for (int detail = 2; detail >= 0; --detail) {
    Json quizzes = Json::array();
    for (const Quiz& q : quizzes_) {
      if (detail == 0 && !q.completed) continue;
      Json j = {{"n", q.name}, {"q", q.questions}, {"c", q.completed}, {"r", q.raw}, {"m", q.max}};
      if (detail == 2) {
        Json answers = Json::array();
        for (const auto& [question, count] : q.attempts) {
          const bool right = std::find(q.firstRight.begin(), q.firstRight.end(), question) != q.firstRight.end();
          answers.push_back(Json::array({question, count, right}));
        }
        j["a"] = std::move(answers);
      }
      quizzes.push_back(std::move(j));
    }
    Json state = {{"x", kStateMark}, {"t", std::round(now_ * 100.0) / 100.0}, {"v", view_}, {"s", status_},
                  {"z", std::move(quizzes)}};
    std::string text = state.dump();
    if (text.size() <= limit) return text;
  }
  return Json{{"x", kStateMark}, {"s", status_}}.dump();
}

bool LearningRecord::restoreState(const std::string& text, std::string& why) {
  Json state = Json::parse(text, nullptr, false);
  if (state.is_discarded()) {
    why = "not JSON (cut short, or written by other content)";
    return false;
  }
  if (!state.is_object() || state.value("x", Json()) != kStateMark) {
    why = "not a state this player wrote";
    return false;
  }
  std::vector<Quiz> quizzes;
  try {
    for (const Json& j : state.value("z", Json::array())) {
      Quiz q;
      q.name = j.at("n").get<std::string>();
      q.questions = j.value("q", 0);
      q.completed = j.value("c", false);
      q.raw = j.value("r", 0);
      q.max = j.value("m", 0);
      for (const Json& a : j.value("a", Json::array())) {
        q.attempts.emplace_back(a.at(0).get<std::string>(), a.at(1).get<int>());
        if (a.at(2).get<bool>()) q.firstRight.push_back(a.at(0).get<std::string>());
      }
      quizzes.push_back(std::move(q));
    }
    const std::string status = state.value("s", std::string("incomplete"));
    if (status != "incomplete" && status != "completed" && status != "passed" && status != "failed") {
      why = "an unknown status '" + status + "'";
      return false;
    }
    const double t = state.value("t", 0.0);
    resumeView_ = state.value("v", std::string());
    view_ = resumeView_;
    status_ = status;
    now_ = std::isfinite(t) && t > 0 ? t : 0.0;
  } catch (const std::exception& e) {
    why = std::string("a field of the wrong kind (") + e.what() + ")";
    return false;
  }
  quizzes_ = std::move(quizzes);
  return true;
}

Json learningEventJson(const LearningEvent& e) {
  Json j = {{"kind", learningEventKindName(e.kind)}, {"time", e.time}};
  switch (e.kind) {
    case LearningEventKind::Answered:
      j["quiz"] = e.quiz;
      j["question"] = e.question;
      j["response"] = e.response;
      j["correct"] = e.correct;
      j["attempt"] = e.attempt;
      j["latency"] = e.latency;
      break;
    case LearningEventKind::QuizStarted:
      j["quiz"] = e.quiz;
      j["max"] = e.max;
      break;
    case LearningEventKind::QuizCompleted:
      j["quiz"] = e.quiz;
      j["raw"] = e.raw;
      j["max"] = e.max;
      j["scaled"] = e.scaled;
      break;
    case LearningEventKind::ViewEntered: j["view"] = e.view; break;
    case LearningEventKind::LessonCompleted:
      j["status"] = e.status;
      j["raw"] = e.raw;
      j["max"] = e.max;
      j["scaled"] = e.scaled;
      break;
  }
  return j;
}

std::string learningEventText(const LearningEvent& e) {
  std::string out = learningEventKindName(e.kind);
  char buf[96];
  switch (e.kind) {
    case LearningEventKind::Answered:
      std::snprintf(buf, sizeof buf, " %s attempt=%d latency=%.2fs", e.correct ? "right" : "wrong", e.attempt,
                    e.latency);
      out += " " + e.quiz + " " + e.question + " response=" + e.response + buf;
      break;
    case LearningEventKind::QuizStarted:
      out += " " + e.quiz + " questions=" + std::to_string(e.max);
      break;
    case LearningEventKind::QuizCompleted:
      std::snprintf(buf, sizeof buf, " raw=%d max=%d scaled=%.3f", e.raw, e.max, e.scaled);
      out += " " + e.quiz + buf;
      break;
    case LearningEventKind::ViewEntered:
      out += " " + e.view;
      break;
    case LearningEventKind::LessonCompleted:
      std::snprintf(buf, sizeof buf, " raw=%d max=%d scaled=%.3f", e.raw, e.max, e.scaled);
      out += " " + e.status + buf;
      break;
  }
  return out;
}

}  // namespace exhibit
