#include "player/learning_events.h"

#include <cstdio>

namespace exhibit {

namespace {

bool printEvents = false;

void echoEvent(const LearningEvent& e, void*) {
  std::printf("[frame %ld  t=%.3fs] event: %s\n", e.frame, e.time, learningEventText(e).c_str());
  std::fflush(stdout);
}

}  // namespace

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

void setPrintLearningEvents(bool print) { printEvents = print; }
bool printsLearningEvents() { return printEvents; }

std::shared_ptr<LearningRecord> makeLearningRecord() {
  auto record = std::make_shared<LearningRecord>();
  if (printEvents) record->setEcho(&echoEvent, nullptr);
  return record;
}

void printLearningSummary(const LearningRecord& record) {
  if (!printEvents) return;
  std::printf("learning: %.3fs of learner time, %zu events, lesson %s\n", record.now(), record.events().size(),
              record.status().c_str());
  std::fflush(stdout);
}

}  // namespace exhibit
