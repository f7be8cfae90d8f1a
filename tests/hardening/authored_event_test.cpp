// Authored events are resolved at load: each call keeps its operation and its
// converted argument. Components added to the target later are still reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/authored_event.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"

namespace exhibit {
namespace {

// Serves as both sender and receiver: the sender's onFire holds the authored calls, and the
// operations record who ran and with what, in order, under the name of the owning object.
class EventSink : public Component {
 public:
  // Shared with OtherSink and used without a null check, so a test must set it before any
  // operation runs.
  static inline std::vector<std::string>* journal = nullptr;
  AuthoredEvent onFire;
  void Fire() { onFire.invoke(); }
  void FireWith(float v) { onFire.invoke(Arg(v)); }
  void Take(int n) { journal->push_back(gameObject().name + ":int " + std::to_string(n)); }
  void Hello() { journal->push_back(gameObject().name + ":hello"); }
  static void describe(TypeBuilder<EventSink>& t) {
    t.name("test.EventSink").base<Component>().field<&EventSink::onFire>("onFire")
        .op<&EventSink::Take>("Take").op<&EventSink::Hello>("Hello");
  }
};
// Offers a second operation named "Take", so a bare name matches two components of one object
// while a name qualified by type picks this one.
class OtherSink : public Component {
 public:
  void Take(int n) { EventSink::journal->push_back(gameObject().name + ":other " + std::to_string(n)); }
  static void describe(TypeBuilder<OtherSink>& t) { t.name("test.OtherSink").base<Component>().op<&OtherSink::Take>("Take"); }
};

TEST(AuthoredEvents, CallsResolvedAtLoadReachTheirOperationsWithConvertedArguments) {
  // The global registry outlives a test, so each type is added only once, and before the load that
  // looks it up by name.
  if (!TypeOf<EventSink>::info) Registry::global().add<EventSink>();
  if (!TypeOf<OtherSink>::info) Registry::global().add<OtherSink>();
  std::vector<std::string> journal;
  EventSink::journal = &journal;
  LoadResult r = loadSceneText("events.json", R"({"objects": [
    {"id": "t", "name": "t", "components": [{"type": "test.EventSink"}, {"type": "test.OtherSink"}]},
    {"id": "b", "name": "b", "components": [{"type": "test.EventSink", "onFire": [
      {"target": "#t", "call": "Take", "arg": 4.0},
      {"target": "#t", "call": "test.OtherSink.Take", "arg": 7},
      {"target": "#t", "call": "Take"},
      {"target": "#t", "call": "Hello"}]}]}]})");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  auto* button = scene.objectById("b")->getComponent<EventSink>();
  // The third call has no argument of its own and so gets the invoker's 2.5. Its refusal does not
  // stop the call after it: Hello still runs.
  button->onFire.invoke(Arg(2.5f));
  EXPECT_EQ(journal, (std::vector<std::string>{"t:int 4", "t:other 4", "t:other 7", "t:hello"}))
      << "the invoker's 2.5 is no int: refused with an error for each component";
  ASSERT_EQ(scene.log().lines().size(), 2u);
  EXPECT_EQ(scene.log().lines()[0].text, "Operation 'Take' of 'test.EventSink' takes int, not 2.5");
  journal.clear();
  // A component added after loading is reached by name.
  GameObject* t = scene.objectById("t");
  // The target now has two OtherSinks. The bare "Take" reaches both, giving "t:other 4" twice, but
  // the qualified call still journals "t:other 7" once.
  t->addComponent<OtherSink>();
  button->onFire.invoke(Arg(3));
  EXPECT_EQ(journal, (std::vector<std::string>{"t:int 4", "t:other 4", "t:other 4", "t:other 7", "t:int 3",
                                               "t:other 3", "t:other 3", "t:hello"}));
  // The journal is a local vector, so the static pointer must not outlive it.
  EventSink::journal = nullptr;
}

}  // namespace
}  // namespace exhibit
