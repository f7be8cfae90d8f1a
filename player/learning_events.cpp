/*
 * Prints learning events and a closing summary to stdout while a process-wide flag is on.
 * makeLearningRecord() reads the flag once, as it creates a record, so set the flag first or that
 * record gets no echo.
 */
#include "player/learning_events.h"

#include <cstdio>

namespace exhibit {

namespace {

bool printEvents = false;

void echoEvent(const LearningEvent& e, void*) {
  std::printf("[frame %ld  t=%.3fs] event: %s\n", e.frame, e.time, learningEventText(e).c_str());
  // Flushed per event, so output sent to a pipe appears as it happens.
  std::fflush(stdout);
}

}  // namespace

void setPrintLearningEvents(bool print) { printEvents = print; }
bool printsLearningEvents() { return printEvents; }

std::shared_ptr<LearningRecord> makeLearningRecord() {
  auto record = std::make_shared<LearningRecord>();
  if (printEvents) record->setEcho(&echoEvent, nullptr);
  return record;
}

void printLearningSummary(const LearningRecord& record) {
  if (!printEvents) return;
  record.flushEcho();
  std::printf("learning: %.3fs of learner time, %zu events, lesson %s\n", record.now(), record.events().size(),
              record.status().c_str());
  std::fflush(stdout);
}

}  // namespace exhibit
