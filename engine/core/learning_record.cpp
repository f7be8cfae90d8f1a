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

// JSON text written by hand: the web player's wasm has no room for the
// general writer's templates.
void JsonText::text(std::string_view v) {
  out += '"';
  for (unsigned char c : v) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void JsonText::key(std::string_view k) {
  comma();
  text(k);
  out += ':';
  fresh = true;
}

void JsonText::number(double v) {
  comma();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", std::isfinite(v) ? v : 0.0);
  out += buf;
}

void JsonText::comma() {
  if (!fresh) out += ',';
  fresh = false;
}

std::string LearningRecord::saveState(size_t limit) const {
  for (int detail = 2; detail >= 0; --detail) {
    JsonText w;
    w.open('{');
    w.key("x"), w.string(kStateMark);
    w.key("t"), w.number(std::round(now_ * 100.0) / 100.0);
    w.key("v"), w.string(view_);
    w.key("s"), w.string(status_);
    w.key("z"), w.open('[');
    for (const Quiz& q : quizzes_) {
      if (detail == 0 && !q.completed) continue;
      w.open('{');
      w.key("n"), w.string(q.name);
      w.key("q"), w.number(q.questions);
      w.key("c"), w.boolean(q.completed);
      w.key("r"), w.number(q.raw);
      w.key("m"), w.number(q.max);
      if (detail == 2) {
        w.key("a"), w.open('[');
        for (const auto& [question, count] : q.attempts) {
          const bool right = std::find(q.firstRight.begin(), q.firstRight.end(), question) != q.firstRight.end();
          w.open('['), w.string(question), w.number(count), w.boolean(right), w.close(']');
        }
        w.close(']');
      }
      w.close('}');
    }
    w.close(']');
    w.close('}');
    if (w.out.size() <= limit) return w.out;
  }
  JsonText w;
  w.open('{'), w.key("x"), w.string(kStateMark), w.key("s"), w.string(status_), w.close('}');
  return w.out;
}

bool LearningRecord::restoreState(const Json& state, std::string& why) {
  if (state.is_null() || state.is_discarded()) {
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

void writeLearningEvent(JsonText& w, const LearningEvent& e) {
  w.open('{');
  w.key("kind"), w.string(learningEventKindName(e.kind));
  w.key("time"), w.number(e.time);
  switch (e.kind) {
    case LearningEventKind::Answered:
      w.key("quiz"), w.string(e.quiz);
      w.key("question"), w.string(e.question);
      w.key("response"), w.string(e.response);
      w.key("correct"), w.boolean(e.correct);
      w.key("attempt"), w.number(e.attempt);
      w.key("latency"), w.number(e.latency);
      break;
    case LearningEventKind::QuizStarted:
      w.key("quiz"), w.string(e.quiz);
      w.key("max"), w.number(e.max);
      break;
    case LearningEventKind::QuizCompleted:
    case LearningEventKind::LessonCompleted:
      if (e.kind == LearningEventKind::QuizCompleted) w.key("quiz"), w.string(e.quiz);
      else w.key("status"), w.string(e.status);
      w.key("raw"), w.number(e.raw);
      w.key("max"), w.number(e.max);
      w.key("scaled"), w.number(e.scaled);
      break;
    case LearningEventKind::ViewEntered: w.key("view"), w.string(e.view); break;
  }
  w.close('}');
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
