/*
 * Checks the order, the count and the timing of calls made by SubscriberList::raise(), above all
 * when subscribers are destroyed, added or removed while an event is running. Listener components
 * write each call as "tag:value" into one shared journal, and the tests compare that journal with
 * the expected sequence. A last test follows the same list type inside LocalizationManager, where
 * labels join on loading and leave on destruction or quit.
 */
#include "behaviour/localization/subscriber_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/localization/localization_label.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_text.h"

namespace exhibit {
namespace {

// A subscriber that notes each call and may act on others when called.
class Listener : public Component {
 public:
  // Shared by all listeners and pointed at the fixture's vector in SetUp(). TearDown() clears it,
  // so it does not outlive that vector; a listener must not be called through heard() while it is
  // null.
  static inline std::vector<std::string>* journal = nullptr;
  std::string tag;
  SubscriberList<int>* list = nullptr;
  Listener* destroyWhenCalled = nullptr;
  Listener* subscribeWhenCalled = nullptr;
  Listener* unsubscribeWhenCalled = nullptr;

  // The list hands back a plain Component pointer. The cast holds because the tests subscribe this
  // function with Listener objects only.
  static void heard(Component* c, int value) { static_cast<Listener*>(c)->hear(value); }
  void hear(int value) {
    // Noted before any of the actions below, so a listener that destroys itself still leaves its
    // entry.
    journal->push_back(tag + ":" + std::to_string(value));
    if (destroyWhenCalled) scene().destroy(&destroyWhenCalled->gameObject());
    if (subscribeWhenCalled) list->subscribe(subscribeWhenCalled, &heard);
    if (unsubscribeWhenCalled) list->unsubscribe(unsubscribeWhenCalled, &heard);
  }
  static void describe(TypeBuilder<Listener>& t) { t.name("test.LocalizationListener").base<Component>(); }
};

struct SubscriberListTest : testing::Test {
  std::vector<std::string> journal;
  Scene scene;
  SubscriberList<int> list;
  void SetUp() override {
    // The registry is global to the process while the fixture is built anew for each test, so the
    // type is added only the first time.
    if (!TypeOf<Listener>::info) Registry::global().add<Listener>();
    Listener::journal = &journal;
  }
  void TearDown() override { Listener::journal = nullptr; }
  Listener* make(const std::string& tag) {
    auto* l = scene.createObject(tag)->addComponent<Listener>();
    l->tag = tag;
    l->list = &list;
    return l;
  }
};

TEST_F(SubscriberListTest, CallsInSubscriptionOrderOncePerSubscriber) {
  Listener* a = make("a");
  Listener* b = make("b");
  // b subscribes first although a was made first, which tells subscription order from creation
  // order.
  list.subscribe(b, &Listener::heard);
  list.subscribe(a, &Listener::heard);
  list.subscribe(b, &Listener::heard);  // already subscribed
  list.raise(7);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:7", "a:7"}));
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(SubscriberListTest, RaisingWithoutSubscribersDoesNothing) {
  list.raise(1);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SubscriberListTest, DestroyedSubscribersAreNeverCalled) {
  Listener* a = make("a");
  Listener* b = make("b");
  list.subscribe(a, &Listener::heard);
  list.subscribe(b, &Listener::heard);
  scene.destroy(&a->gameObject());
  list.raise(1);  // a's destruction is asked for: skipped already
  scene.flushDestroyed();
  list.raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "b:2"}));
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(SubscriberListTest, ASubscriberDestroyedDuringTheEventIsSkipped) {
  Listener* a = make("a");
  Listener* b = make("b");
  Listener* c = make("c");
  // a is called before b, so b's destruction is requested in the middle of the raise, before b's
  // turn.
  a->destroyWhenCalled = b;
  list.subscribe(a, &Listener::heard);
  list.subscribe(b, &Listener::heard);
  list.subscribe(c, &Listener::heard);
  list.raise(1);
  scene.flushDestroyed();
  // After the flush b is gone, and a second raise would otherwise pass its stale pointer to
  // destroy().
  a->destroyWhenCalled = nullptr;
  list.raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "c:1", "a:2", "c:2"}));
}

TEST_F(SubscriberListTest, ASubscriberThatDestroysItselfIsSafe) {
  Listener* a = make("a");
  Listener* b = make("b");
  // This pointer needs no reset later: once a is destroyed it is not called again, so nothing
  // reads it.
  a->destroyWhenCalled = a;
  list.subscribe(a, &Listener::heard);
  list.subscribe(b, &Listener::heard);
  list.raise(1);
  scene.flushDestroyed();
  list.raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(SubscriberListTest, ChangesDuringTheEventTakeEffectSafely) {
  Listener* a = make("a");
  Listener* b = make("b");
  Listener* c = make("c");
  Listener* late = make("late");
  a->subscribeWhenCalled = late;
  a->unsubscribeWhenCalled = b;
  list.subscribe(a, &Listener::heard);
  list.subscribe(b, &Listener::heard);
  list.subscribe(c, &Listener::heard);
  list.raise(1);  // b left before its turn; late joins from the next raise
  // Only the subscribing is switched off. a still unsubscribes b in the second raise, which
  // changes nothing as b has already left.
  a->subscribeWhenCalled = nullptr;
  list.raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "c:1", "a:2", "c:2", "late:2"}));
}

// The manager's events: a destroyed label leaves OnLocalizeEvent; quitting
// empties OnLocalizeEvent and keeps OnLanguageChangeEvent.
TEST(LocalizationEvents, LabelsLeaveWhenDestroyedAndQuitEmptiesTheLocalizeEvent) {
  if (!TypeOf<Listener>::info) Registry::global().add<Listener>();
  Scene scene;
  scene.beginLoading();
  auto* manager = scene.createObject("Localization")->addComponent<LocalizationManager>();
  manager->languageCode = "01?30";
  GameObject* first = scene.createObject("First");
  first->addComponent<UiText>();
  first->addComponent<LocalizationLabel>()->key = "k";
  GameObject* second = scene.createObject("Second");
  second->addComponent<UiText>();
  second->addComponent<LocalizationLabel>()->key = "k";
  scene.finishLoading();
  EXPECT_EQ(manager->OnLocalizeEvent.size(), 2u);
  scene.destroy(first);
  scene.flushDestroyed();
  EXPECT_EQ(manager->OnLocalizeEvent.size(), 1u);
  // The raise after first is destroyed must reach the remaining label alone. No text was given for
  // its key "k", so it shows the fallback.
  manager->SetLanguage("30?01");
  EXPECT_EQ(*second->getComponent<UiText>()->text, "Localized text not found");

  auto* voice = scene.createObject("Voice")->addComponent<Listener>();
  // Only the number of subscribers matters here, so the callback is empty and leaves the unset
  // journal alone.
  manager->OnLanguageChangeEvent.subscribe(voice, [](Component*) {});
  scene.quit();
  EXPECT_EQ(manager->OnLocalizeEvent.size(), 0u);
  EXPECT_EQ(manager->OnLanguageChangeEvent.size(), 1u);
}

}  // namespace
}  // namespace exhibit
