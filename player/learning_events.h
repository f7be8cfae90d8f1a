#pragma once
#include <memory>

#include "engine/core/learning_record.h"

namespace exhibit {

// `--events`: print each learning event as it is recorded, as
// "[frame N  t=T.TTTs] event: answered locate Nucleus response=Nucleus right attempt=1 latency=1.60s".
void setPrintLearningEvents(bool print);
bool printsLearningEvents();
// A record for a run: it prints its events when `--events` asked for them.
std::shared_ptr<LearningRecord> makeLearningRecord();
// After a run with `--events`: the learner time and the lesson's status.
void printLearningSummary(const LearningRecord& record);

}  // namespace exhibit
