// The scheduler's queues: a wait begun in a frame's updates is not due in
// that frame's pass, a stopped routine's queued wait never reaches the
// routine that reuses its slot, and the passes keep the order waits began in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"

namespace exhibit {
namespace {

struct Record {
  std::vector<std::string>* out = nullptr;
  const Scene* scene = nullptr;
  void add(const std::string& tag) const { out->push_back(tag + "@" + std::to_string(scene->time().frameCount)); }
};

class QueueProbe : public Component {
 public:
  static inline Record record;
  // Routines started from the next update, then cleared.
  std::vector<std::string> startInUpdate;
  void update() override {
    for (const std::string& tag : startInUpdate) startRoutine(ticks(tag, WaitKind::NextFrame, 2));
    startInUpdate.clear();
  }
  Routine ticks(std::string tag, WaitKind kind, int times) {
    for (int i = 0; i < times; ++i) {
      if (kind == WaitKind::NextFrame) co_await NextFrame{};
      else if (kind == WaitKind::EndOfFrame) co_await WaitEndOfFrame{};
      else co_await WaitSeconds{0.0f};
      record.add(tag);
    }
  }
  static void describe(TypeBuilder<QueueProbe>& t) { t.name("test.QueueProbe").base<Component>(); }
};

struct RoutineQueues : testing::Test {
  std::vector<std::string> out;
  Scene scene;
  QueueProbe* probe = nullptr;
  void SetUp() override {
    if (!TypeOf<QueueProbe>::info) Registry::global().add<QueueProbe>();
    QueueProbe::record = {&out, &scene};
    probe = scene.createObject("o")->addComponent<QueueProbe>();
  }
  void TearDown() override { QueueProbe::record = {}; }
};

TEST_F(RoutineQueues, ANextFrameWaitBegunInTheUpdatesWaitsForTheNextFramesPass) {
  probe->startRoutine(probe->ticks("before", WaitKind::NextFrame, 2));  // begun before frame 1
  probe->startInUpdate = {"in-update"};
  scene.frame(0.01f);  // "before" resumes; "in-update" began waiting in this frame's updates
  scene.frame(0.01f);
  scene.frame(0.01f);
  // In frame 2, "in-update" began waiting (frame 1's updates) before "before"
  // waited again (frame 1's pass).
  EXPECT_EQ(out, (std::vector<std::string>{"before@1", "in-update@2", "before@2", "in-update@3"}));
}

TEST_F(RoutineQueues, ThePassWithSecondsWaitsDueKeepsTheSameRule) {
  // Frame 1 has a seconds wait due as well as next-frame waits: the pass that
  // merges the two kinds still holds back the wait begun in the updates.
  probe->startRoutine(probe->ticks("frames", WaitKind::NextFrame, 2));
  probe->startRoutine(probe->ticks("seconds", WaitKind::Seconds, 2));
  probe->startInUpdate = {"in-update"};
  scene.frame(0.01f);
  scene.frame(0.01f);
  scene.frame(0.01f);
  EXPECT_EQ(out, (std::vector<std::string>{"frames@1", "seconds@1", "in-update@2", "frames@2", "seconds@2",
                                           "in-update@3"}));
}

TEST_F(RoutineQueues, AStoppedRoutinesQueuedWaitNeverReachesTheNextInItsSlot) {
  const WaitKind kinds[] = {WaitKind::NextFrame, WaitKind::EndOfFrame, WaitKind::Seconds};
  for (WaitKind kind : kinds) {
    out.clear();
    probe->startRoutine(probe->ticks("old", kind, 5));
    probe->stopAllRoutines();  // its wait stays queued, stale
    probe->startRoutine(probe->ticks("new", kind, 2));  // takes the freed slot
    scene.frame(0.01f);
    scene.frame(0.01f);
    const long f = scene.time().frameCount;
    EXPECT_EQ(out, (std::vector<std::string>{"new@" + std::to_string(f - 1), "new@" + std::to_string(f)}))
        << "kind " << static_cast<int>(kind);
    EXPECT_EQ(scene.scheduler().running(), 0u);
  }
}

TEST_F(RoutineQueues, ManyRoutinesResumeInTheOrderTheyBeganWaitingEveryFrame) {
  // Half of them stop and start again each frame, so slots are reused and
  // stale waits sit between current ones.
  std::vector<QueueProbe*> probes;
  for (int i = 0; i < 40; ++i) probes.push_back(scene.createObject("p")->addComponent<QueueProbe>());
  for (int i = 0; i < 40; ++i) probes[i]->startRoutine(probes[i]->ticks(std::to_string(i), WaitKind::NextFrame, 1000));
  scene.frame(0.01f);
  for (int frame = 0; frame < 5; ++frame) {
    out.clear();
    for (int i = 0; i < 40; i += 2) probes[i]->stopAllRoutines();
    for (int i = 0; i < 40; i += 2) probes[i]->startRoutine(probes[i]->ticks(std::to_string(i), WaitKind::NextFrame, 1000));
    scene.frame(0.01f);
    // The odd ones began their waits in the last pass, the even ones after it.
    std::vector<std::string> expected;
    const std::string at = "@" + std::to_string(scene.time().frameCount);
    for (int i = 1; i < 40; i += 2) expected.push_back(std::to_string(i) + at);
    for (int i = 0; i < 40; i += 2) expected.push_back(std::to_string(i) + at);
    EXPECT_EQ(out, expected) << "frame " << frame;
  }
  EXPECT_EQ(scene.scheduler().running(), 40u);
}

}  // namespace
}  // namespace exhibit
