/*
 * Keeps the log of what a learner did and works out quiz scores and the lesson status from it.
 * Reported answers and quiz or view changes update a take in quizzes_ or the current view and go
 * through record, which stamps frame and time and passes events on to the echo callback.
 * Completing a quiz scores it and then checks whether the whole lesson is done. An answer stays
 * open to change until its frame ends, so its echo is held back. saveState and restoreState turn
 * the takes, view, status and clock into text and back, and the last functions write single events
 * as JSON or as a line of text.
 */
#include "engine/core/learning_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/json.h"
#include "engine/core/saved_text.h"

namespace exhibit {

const char* learningEventKindName(LearningEventKind kind) {
  switch (kind) {
    case LearningEventKind::Answered: return "answered";
    case LearningEventKind::QuizStarted: return "quizStarted";
    case LearningEventKind::QuizCompleted: return "quizCompleted";
    case LearningEventKind::ViewEntered: return "viewEntered";
    case LearningEventKind::LessonCompleted: return "lessonCompleted";
  }
  // Reached for a value outside the enum; callers build strings from the result, so it must not be
  // null.
  return "?";
}

LearningRecord::Quiz& LearningRecord::quiz(std::string_view name) {
  for (Quiz& q : quizzes_)
    if (q.name == name) return q;
  // An unknown name gets an empty take. The returned reference points into quizzes_, so adding
  // another quiz can invalidate it.
  quizzes_.push_back({});
  quizzes_.back().name = std::string(name);
  return quizzes_.back();
}

void LearningRecord::record(LearningEvent event) {
  event.frame = frame_;
  event.time = now_;
  // Sends out an answer still held back before the new event is added, so that the callback sees
  // events in order.
  flushEcho();
  events_.push_back(std::move(event));
  // An answer may still be judged again this frame: it is echoed once final.
  if (events_.back().kind != LearningEventKind::Answered) flushEcho();
}

void LearningRecord::flushEcho() const {
  if (!echo_) {
    // With no callback the events count as echoed, so one set later doesn't receive the old ones.
    echoed_ = events_.size();
    return;
  }
  while (echoed_ < events_.size()) echo_(events_[echoed_++], echoContext_);
}

void LearningRecord::quizStarted(std::string_view name, int questions) {
  Quiz& q = quiz(name);
  q.questions = std::max(0, questions);
  q.shownAt = now_;
  q.attempts.clear();
  q.firstRight.clear();
  // checkLesson counts completed takes, so a retaken quiz drops out of the lesson's score until it
  // is completed again.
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
  // The same question judged again in the same frame is the same answer
  // compared with another candidate (a name tag and each piece of its part):
  // right when any candidate is.
  if (events_.size() > sealed_) {
    LearningEvent& last = events_.back();
    if (last.kind == LearningEventKind::Answered && last.quiz == q.name &&
        last.question == question) {
      // A right verdict upgrades the event in place, and a later wrong one leaves it alone. Wrong
      // and then right in one frame stays a single event with attempt 1.
      if (correct && !last.correct) {
        last.correct = true;
        last.response = std::string(response);
        // The first verdict was wrong and so added nothing to firstRight; the question enters it
        // once, here.
        if (last.attempt == 1) q.firstRight.emplace_back(question);
      }
      return;
    }
  }
  int attempt = 0;
  for (auto& [text, count] : q.attempts)
    if (text == question) attempt = ++count;
  // Zero means the question isn't in the take yet. Answered wrong and then right in a later frame,
  // it gets attempts 1 and 2 and stays out of firstRight, so it earns no point.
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
  // The next latency runs from this answer unless questionShown resets it first.
  q.shownAt = now_;
  record(std::move(e));
}

void LearningRecord::quizCompleted(std::string_view name) {
  Quiz& q = quiz(name);
  q.completed = true;
  q.raw = static_cast<int>(q.firstRight.size());
  // More distinct questions may be answered than were announced: with 5 announced and 6 answered,
  // max is 6, so raw can't exceed it. Three right at first of 5 gives raw 3, max 5, scaled 0.6.
  q.max = std::max(q.questions, static_cast<int>(q.attempts.size()));
  LearningEvent e;
  e.kind = LearningEventKind::QuizCompleted;
  e.quiz = q.name;
  e.raw = q.raw;
  e.max = q.max;
  // A quiz without questions counts as full score, which also avoids dividing by zero.
  e.scaled = q.max > 0 ? static_cast<double>(q.raw) / q.max : 1.0;
  record(std::move(e));
  checkLesson();
}

void LearningRecord::checkLesson() {
  int raw = 0, max = 0;
  bool done = false;
  // Without a list, one completed quiz is enough and the score sums over the completed ones. With
  // a list, each named quiz must be completed, and others don't count.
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
      // Searches directly instead of through quiz(), which would add an empty take for a name not
      // met yet.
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
  // Set before the event is recorded. A retake that turns "failed" into "passed" records a second
  // LessonCompleted event, while an unchanged status records none.
  status_ = status;
  LearningEvent e;
  e.kind = LearningEventKind::LessonCompleted;
  e.raw = raw;
  e.max = max;
  e.scaled = scaled;
  e.status = status;
  record(std::move(e));
}

void LearningRecord::putBackTakes(std::vector<QuizTake>&& held, std::string_view resumed) {
  for (QuizTake& take : held) {
    Quiz* begun = nullptr;
    for (Quiz& q : quizzes_)
      if (q.name == take.name) begun = &q;
    // A held take returns if its quiz wasn't begun again, or if it is the resumed one, which
    // overwrites the new take. Otherwise the new take stands and the held one is dropped.
    if (!begun) {
      quizzes_.push_back(std::move(take));
    } else if (take.name == resumed) {
      *begun = std::move(take);
      // The held time belongs to before the relaunch; latency should run from the moment the quiz
      // is back.
      begun->shownAt = now_;
    }
  }
}

void LearningRecord::viewEntered(std::string_view view) {
  // restoreState sets view_ too, so entering the restored view again records no event.
  if (view == view_) return;
  view_ = std::string(view);
  LearningEvent e;
  e.kind = LearningEventKind::ViewEntered;
  e.view = view_;
  record(std::move(e));
}

namespace {
// Written as the first line of a state and compared whole on reading; changing it makes states
// saved earlier unreadable.
constexpr const char* kStateMark = "exhibit-learning/1";
}

// JSON text written by hand: the web player's wasm has no room for the
// general writer's templates.
void JsonText::text(std::string_view v) {
  out += '"';
  // Unsigned, so that bytes of multi-byte UTF-8 characters don't turn negative and get caught by
  // the control character test; they are copied unchanged.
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
  // The value that follows a key must not get a comma of its own. After that value fresh is false,
  // so the next key writes one.
  fresh = true;
}

void JsonText::number(double v) {
  comma();
  char buf[32];
  // JSON has no form for infinity or NaN, so they are written as 0.
  std::snprintf(buf, sizeof buf, "%.7g", std::isfinite(v) ? v : 0.0);
  out += buf;
}

void JsonText::comma() {
  if (!fresh) out += ',';
  fresh = false;
}

// The state is lines of tab-separated fields, read by hand (the web
// player's wasm has no room for a general JSON reader's templates):
//   exhibit-learning/1, then "t SECONDS", "v VIEW", "s STATUS", and per quiz
//   "q NAME<tab>QUESTIONS<tab>COMPLETED<tab>RAW<tab>MAX" followed by its
//   answers "a QUESTION<tab>ATTEMPTS<tab>RIGHT_FIRST", and "r RESUME" (the
//   place in the quiz shown; a state without it re-enters the view only).
namespace {

std::string field(std::string_view text) {
  std::string out(text);
  // Tabs and line breaks separate the fields and lines of the state, so one inside a name would
  // shift everything after it.
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

bool whole(std::string_view text, int& out) { return readWhole(text, out, 9); }

}  // namespace

std::string LearningRecord::saveState(size_t limit) const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", now_);
  const std::string head = std::string(kStateMark) + "\nt " + buf + "\nv " + field(view_) + "\ns " + status_ + "\n";
  // Tries shorter forms until one fits: 2 writes everything, 1 leaves out the answers and the
  // resume line, 0 also leaves out quizzes not completed.
  for (int detail = 2; detail >= 0; --detail) {
    std::string out = head;
    // Without the answers the place in a quiz would not match its take.
    if (detail == 2 && !resume_.empty()) out += "r " + field(resume_) + "\n";
    for (const Quiz& q : quizzes_) {
      if (detail == 0 && !q.completed) continue;
      std::snprintf(buf, sizeof buf, "\t%d\t%d\t%d\t%d\n", q.questions, q.completed ? 1 : 0, q.raw, q.max);
      out += "q " + field(q.name) + buf;
      if (detail < 2) continue;
      for (const auto& [question, count] : q.attempts) {
        const bool right = std::find(q.firstRight.begin(), q.firstRight.end(), question) != q.firstRight.end();
        std::snprintf(buf, sizeof buf, "\t%d\t%d\n", count, right ? 1 : 0);
        out += "a " + field(question) + buf;
      }
    }
    if (out.size() <= limit) return out;
  }
  // restoreState accepts this shortest form too: it yields the status with no quizzes, an empty
  // view and time 0.
  return std::string(kStateMark) + "\ns " + status_ + "\n";
}

bool LearningRecord::restoreState(std::string_view text, std::string& why) {
  std::vector<std::string_view> lines = splitText(text, '\n');
  if (lines.empty() || lines[0] != kStateMark) {
    why = "not a state this player wrote";
    return false;
  }
  // Everything is read into locals and moved into the members after the last check, so a rejected
  // text leaves the record as it was.
  std::vector<Quiz> quizzes;
  std::string view, status = "incomplete", resume;
  double t = 0.0;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.empty()) continue;
    // Two characters are enough, because an empty view is saved as "v " with nothing after it.
    if (line.size() < 2 || line[1] != ' ') {
      why = "line " + std::to_string(i + 1) + " is not one this player writes";
      return false;
    }
    const std::string_view rest = line.substr(2);
    const std::vector<std::string_view> f = splitText(rest, '\t');
    int a = 0, b = 0, c = 0, d = 0;
    switch (line[0]) {
      case 't': {
        // strtod needs terminated text, which a string_view doesn't promise. The check on end then
        // refuses trailing characters, as in "12x".
        const std::string number(rest);
        char* end = nullptr;
        t = std::strtod(number.c_str(), &end);
        if (number.empty() || *end != '\0' || !std::isfinite(t) || t < 0) {
          why = "a learner time that is not a number";
          return false;
        }
        break;
      }
      case 'v': view = std::string(rest); break;
      case 'r': resume = std::string(rest); break;
      case 's': status = std::string(rest); break;
      case 'q':
        // The name and four numbers: 5, 1, 3, 5 means five questions, completed, 3 points of 5.
        if (f.size() != 5 || !whole(f[1], a) || !whole(f[2], b) || !whole(f[3], c) || !whole(f[4], d)) {
          why = "a quiz line cut short or of other content";
          return false;
        }
        quizzes.push_back({});
        quizzes.back().name = std::string(f[0]);
        quizzes.back().questions = a;
        quizzes.back().completed = b != 0;
        quizzes.back().raw = c;
        quizzes.back().max = d;
        break;
      case 'a':
        // An answer belongs to the quiz line last read, so one before the first quiz line is
        // refused.
        if (quizzes.empty() || f.size() != 3 || !whole(f[1], a) || !whole(f[2], b)) {
          why = "an answer line cut short or of other content";
          return false;
        }
        quizzes.back().attempts.emplace_back(std::string(f[0]), a);
        if (b) quizzes.back().firstRight.emplace_back(f[0]);
        break;
      default:
        why = "line " + std::to_string(i + 1) + " is not one this player writes";
        return false;
    }
  }
  if (status != "incomplete" && status != "completed" && status != "passed" && status != "failed") {
    why = "an unknown status '" + status + "'";
    return false;
  }
  // Cut short after the last whole line: the state ends with a line break.
  if (text.empty() || text.back() != '\n') {
    why = "cut short";
    return false;
  }
  quizzes_ = std::move(quizzes);
  status_ = status;
  now_ = t;
  // view_ is the current view from now on, while resumeView_ is handed to the host once and then
  // emptied.
  view_ = resumeView_ = view;
  resumedText_ = resume;
  return true;
}

// The field names must match those in writeLearningEvent, which writes the same event without the
// JSON library. The frame is in neither.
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
  // The comma operator runs key before its value, which the writer relies on for placing commas.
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
      // Both kinds end in the same score fields and differ in the first one: the quiz's name or
      // the lesson's status.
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
      // Names and responses are of unknown length and are joined as strings; just the verdict and
      // numbers go through the fixed buffer.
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
