/*
 * Steps a Scene by hand and compares what its Probe components did with an exact expectation.
 * Probes append "tag.hook" strings to one journal that they reach through a static pointer, which
 * the fixture aims at its own vector for the length of a test. Tests clear the journal between
 * phases, so each comparison covers only the calls since the last clear. The Euler test at the end
 * stands apart and needs no scene.
 */
#include <gtest/gtest.h>

#include "engine/core/euler.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"

namespace exhibit {
namespace {

// Records every hook it receives, so tests can check lifecycle order.
class Probe : public Component {
 public:
  // Shared by all probes; while it is null, hooks run but record nothing.
  static inline std::vector<std::string>* journal = nullptr;
  std::string tag = "p";
  int hits = 0;
  void note(const std::string& hook) {
    if (journal) journal->push_back(tag + "." + hook);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void Hit(int n) { hits += n; }
  Routine Wait() {
    note("routine-begin");
    co_await WaitSeconds{0.05f};
    note("routine-after-wait");
    co_await WaitEndOfFrame{};
    note("routine-end-of-frame");
  }
  static void describe(TypeBuilder<Probe>& t) {
    t.name("test.Probe").base<Component>().field<&Probe::tag>("tag").field<&Probe::hits>("hits")
        .op<&Probe::Hit>("Hit").op<&Probe::Wait>("Wait");
  }
};

struct LifecycleTest : testing::Test {
  std::vector<std::string> journal;
  void SetUp() override {
    // The global registry outlives a single test, so the type is added only by the first test that
    // finds it missing.
    if (!TypeOf<Probe>::info) Registry::global().add<Probe>();
    Probe::journal = &journal;
  }
  // The static pointer would otherwise outlive the fixture's vector. A test's local Scene is gone
  // by now, so hooks run during its destruction still had a live journal.
  void TearDown() override { Probe::journal = nullptr; }
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  Scene scene;
  // Loading holds back awake and enable until finishLoading, which leaves time to set the tags
  // that the journal shows.
  scene.beginLoading();
  GameObject* a = scene.createObject("a");
  auto* pa = a->addComponent<Probe>();
  pa->tag = "a";
  GameObject* b = scene.createObject("b");
  auto* pb = b->addComponent<Probe>();
  pb->tag = "b";
  scene.finishLoading();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "b.awake", "a.enable", "b.enable"}));
  journal.clear();
  scene.frame(1.0f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
  journal.clear();
  // Deactivating calls onDisable at once, while destroy only marks b: its disable and destroy
  // hooks come with the next frame, which gives b no further update.
  a->setActive(false);
  scene.destroy(b);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.disable"}));
  scene.frame(1.0f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.disable", "b.disable", "b.destroy"}));
}

TEST_F(LifecycleTest, HandlesReadNoneAfterDestroy) {
  Scene scene;
  GameObject* a = scene.createObject("a");
  Ref<GameObject> ref(a);
  Ref<Probe> probe(a->addComponent<Probe>());
  EXPECT_TRUE(ref);
  EXPECT_TRUE(probe);
  scene.destroy(a);
  EXPECT_TRUE(ref) << "destruction waits for the safe point";
  scene.flushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
}

TEST_F(LifecycleTest, RoutinesWaitAndEndWithTheirObject) {
  Scene scene;
  GameObject* a = scene.createObject("a");
  auto* p = a->addComponent<Probe>();
  scene.call(*p, "Wait");
  // The call itself runs the routine up to its first co_await, before any frame.
  EXPECT_EQ(journal.back(), "p.routine-begin");
  // Two frames make 2/60, about 0.033 s, which is short of the 0.05 s wait, so the last entry is
  // still the late update.
  for (int i = 0; i < 2; ++i) scene.frame(1.0f / 60);
  EXPECT_EQ(journal.back(), "p.late");
  scene.frame(1.0f / 60);  // t = 3/60 reaches 0.05
  EXPECT_NE(std::find(journal.begin(), journal.end(), "p.routine-end-of-frame"), journal.end());
  journal.clear();
  scene.call(*p, "Wait");
  // Switching the object off ends the routine, and switching it on does not bring it back. Ten
  // frames last about 0.17 s, so a surviving wait would have shown up.
  a->setActive(false);
  a->setActive(true);
  for (int i = 0; i < 10; ++i) scene.frame(1.0f / 60);
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "p.routine-after-wait"), journal.end());
  EXPECT_EQ(scene.scheduler().running(), 0u);
}

TEST_F(LifecycleTest, MessagesReachEveryComponentWithTheOperation) {
  Scene scene;
  GameObject* a = scene.createObject("a");
  auto* p1 = a->addComponent<Probe>();
  auto* p2 = a->addComponent<Probe>();
  p2->setEnabled(false);
  // The result counts the components reached, here both, the disabled one included; the argument 2
  // is what each adds to its hits.
  EXPECT_EQ(scene.sendMessage(*a, "Hit", 2), 2);
  EXPECT_EQ(p1->hits, 2);
  EXPECT_EQ(p2->hits, 2);
  EXPECT_EQ(scene.sendMessage(*a, "Nothing"), 0);
  a->setActive(false);
  EXPECT_EQ(scene.sendMessage(*a, "Hit", 2), 0);
}

TEST(Euler, ConventionsHold) {
  auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; };
  // Each quarter turn about one axis pins the sense of rotation: with the opposite sign the result
  // would be the negated vector.
  EXPECT_TRUE(near(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
  EXPECT_TRUE(near(quatFromEuler({90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1}));
  EXPECT_TRUE(near(quatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}));
  // Angles come back wrapped into one positive turn: -10 as 350 and 370 as 10.
  EXPECT_TRUE(near(eulerFromQuat(quatFromEuler({-10, 370, 20})), {350, 10, 20}));
  EXPECT_TRUE(near(eulerFromQuat(quatFromEuler({30, 45, 60})), {30, 45, 60}));
}

}  // namespace
}  // namespace exhibit
