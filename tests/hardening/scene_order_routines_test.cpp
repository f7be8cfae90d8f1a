// Update order after a re-parent that a search saw first, and routines kept
// by owner: stopping one component's routines leaves every other one running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"

namespace exhibit {
namespace {

class OrderProbe : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  void update() override {
    if (journal) journal->push_back(gameObject().name);
  }
  Routine ticks(int* count) {
    for (;;) {
      ++*count;
      co_await NextFrame{};
    }
  }
  Routine after(float seconds, std::vector<std::string>* out, std::string tag) {
    co_await WaitSeconds{seconds};
    out->push_back(tag);
  }
  static void describe(TypeBuilder<OrderProbe>& t) { t.name("test.OrderProbe").base<Component>(); }
};

struct HardeningScene : testing::Test {
  std::vector<std::string> journal;
  Scene scene;
  void SetUp() override {
    if (!TypeOf<OrderProbe>::info) Registry::global().add<OrderProbe>();
    OrderProbe::journal = &journal;
  }
  void TearDown() override { OrderProbe::journal = nullptr; }
};

TEST_F(HardeningScene, ASearchBetweenAReparentAndTheNextFrameKeepsTheNewUpdateOrder) {
  // Each kind of search refreshes scene order on its way.
  for (int search = 0; search < 4; ++search) {
    Scene local;
    GameObject* a = local.createObject("a");
    GameObject* b = local.createObject("b");
    a->addComponent<OrderProbe>();
    b->addComponent<OrderProbe>();
    local.frame(0.01f);
    journal.clear();
    a->setParent(b);  // a child comes after its parent
    if (search == 0) local.findObject("nobody");
    if (search == 1) local.findFirst<OrderProbe>();
    if (search == 2) local.findAll<OrderProbe>();
    if (search == 3) local.orderOf(*a);
    local.frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"})) << "search " << search;
  }
}

TEST_F(HardeningScene, StoppingOneOwnersRoutinesLeavesTheOthersRunning) {
  GameObject* root = scene.createObject("root");
  std::vector<OrderProbe*> probes;
  std::vector<int> counts(64, 0);
  for (int i = 0; i < 64; ++i) {
    GameObject* child = scene.createObject("c" + std::to_string(i), i < 32 ? root : nullptr);
    auto* p = child->addComponent<OrderProbe>();
    probes.push_back(p);
    p->startRoutine(p->ticks(&counts[i]));
    p->startRoutine(p->ticks(&counts[i]));
  }
  EXPECT_EQ(scene.scheduler().running(), 128u);
  probes[40]->stopAllRoutines();
  EXPECT_EQ(scene.scheduler().running(), 126u);
  root->setActive(false);  // the first 32 end
  EXPECT_EQ(scene.scheduler().running(), 62u);
  scene.frame(0.01f);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(counts[i], i < 32 || i == 40 ? 2 : 4) << "probe " << i;
  // Freed slots are reused by new routines of other owners; the old owners'
  // lists do not pick them up.
  probes[0]->stopAllRoutines();
  root->setActive(true);
  probes[1]->startRoutine(probes[1]->ticks(&counts[1]));
  probes[0]->stopAllRoutines();
  EXPECT_EQ(scene.scheduler().running(), 63u);
  scene.scheduler().stopAll(probes[1]);
  for (int i = 32; i < 64; ++i) probes[i]->stopAllRoutines();
  EXPECT_EQ(scene.scheduler().running(), 0u);
}

TEST_F(HardeningScene, RoutinesDueInOnePassResumeInTheOrderTheyBeganWaiting) {
  GameObject* o = scene.createObject("o");
  auto* p = o->addComponent<OrderProbe>();
  std::vector<std::string> out;
  p->startRoutine(p->after(0.05f, &out, "late-start short wait"));
  p->startRoutine(p->after(0.02f, &out, "shorter"));
  p->startRoutine(p->after(1e9f, &out, "never"));
  for (int i = 0; i < 100; ++i) {  // stopped waits do not pile up
    p->startRoutine(p->after(1e9f, &out, "stopped"));
  }
  scene.frame(0.1f);
  EXPECT_EQ(out, (std::vector<std::string>{"late-start short wait", "shorter"}));
  p->stopAllRoutines();
  EXPECT_EQ(scene.scheduler().running(), 0u);
  scene.frame(1e10f);
  EXPECT_EQ(out.size(), 2u);
}

}  // namespace
}  // namespace exhibit
