#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "behaviour/learning/labels_manager.h"
#include "behaviour/learning/translate_act.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"

namespace exhibit {
namespace {

struct Learning : testing::Test {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  LabelsManager* manager = nullptr;
  std::vector<GameObject*> questions;

  void SetUp() override { manager = scene->createObject("Manager")->addComponent<LabelsManager>(); }
  void TearDown() override {
    LabelsManager::instance.reset();
    TranslateAct::instance.reset();
    LabelsManager::mlocatecount = 0;
    LabelsManager::mdragcount = 0;
  }
  void addQuestions(int n) {
    for (int i = 0; i < n; ++i) {
      questions.push_back(scene->createObject("Q" + std::to_string(i)));
      manager->Locatelables.emplace_back(questions.back());
    }
  }
  std::vector<GameObject*> order() const {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& q : manager->Locatelables) out.push_back(q.get());
    return out;
  }
};

// The shuffle is the forward Fisher-Yates of the engine's shared generator:
// the same draws, in the same order, as this reference.
TEST_F(Learning, ReshuffleIsForwardFisherYatesOnTheSharedGenerator) {
  for (int n : {0, 1, 2, 12, 20}) {
    SCOPED_TRACE(n);
    manager->Locatelables.clear();
    questions.clear();
    addQuestions(n);
    Random reference = scene->random();
    std::vector<GameObject*> expected = questions;
    for (int i = 0; i < n; ++i) std::swap(expected[size_t(i)], expected[size_t(reference.range(i, n))]);
    manager->reshuffle();
    EXPECT_EQ(order(), expected);
    // The scene's generator moved on by exactly n draws.
    EXPECT_EQ(scene->random().next(), reference.next());
  }
}

TEST_F(Learning, ReshuffleLeavesOneQuestionInPlaceAndKeepsEveryQuestion) {
  addQuestions(1);
  manager->reshuffle();
  EXPECT_EQ(order(), questions);

  manager->Locatelables.clear();
  questions.clear();
  addQuestions(20);
  manager->reshuffle();
  std::vector<GameObject*> shuffled = order();
  std::sort(shuffled.begin(), shuffled.end());
  std::vector<GameObject*> all = questions;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(shuffled, all);
}

// Every order of three questions comes up about equally often: 60,000
// shuffles, each of the six orders within 3% of 10,000 (over three standard
// deviations of a fair count; the generator is seeded, so every run draws
// the same counts).
TEST_F(Learning, EveryOrderIsEquallyLikely) {
  addQuestions(3);
  std::map<std::vector<GameObject*>, int> counts;
  for (int k = 0; k < 60000; ++k) {
    manager->reshuffle();
    ++counts[order()];
  }
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [ordering, count] : counts) EXPECT_NEAR(count, 10000, 300);
}

TEST_F(Learning, InstanceFindsTheFirstActiveManagerAndSearchesAgainOnceItIsGone) {
  EXPECT_EQ(LabelsManager::Instance(*scene), manager);
  GameObject* other = scene->createObject("Other");
  LabelsManager* second = other->addComponent<LabelsManager>();
  EXPECT_EQ(LabelsManager::Instance(*scene), manager);
  scene->destroy(&manager->gameObject());
  scene->flushDestroyed();
  EXPECT_EQ(LabelsManager::Instance(*scene), second);
  other->setActive(false);
  scene->destroy(other);
  scene->flushDestroyed();
  EXPECT_EQ(LabelsManager::Instance(*scene), nullptr);
  EXPECT_EQ(TranslateAct::Instance(*scene), nullptr);
}

// A scene without a clamped orbit controller: the views still switch and the
// angle they apply is still remembered for the AR switch.
TEST_F(Learning, ViewSwitchesWithoutAnOrbitControllerRememberTheirAngle) {
  addQuestions(12);
  manager->value = 15.0f;
  manager->ClickProcess(true);
  EXPECT_EQ(manager->orbitvalstore, 15.0f);
  manager->Locatelable(true);
  EXPECT_EQ(manager->orbitvalstore, 25.0f);
  EXPECT_TRUE(manager->Locatelables[0]->activeSelf());
  manager->ClickDragDrop(true);
  EXPECT_EQ(manager->orbitvalstore, 45.0f);
  manager->SetAngle(30.0f);
  EXPECT_EQ(manager->orbitvalstore, 45.0f);
  // Without the exploded-view animation the exploded state does not change.
  manager->ClickExplode(false);
  EXPECT_FALSE(manager->toggle);
  EXPECT_EQ(manager->orbitvalstore, 45.0f);
}

}  // namespace
}  // namespace exhibit
