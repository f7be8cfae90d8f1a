// Lifecycle and frame order in the tricky cases: hooks that change the scene
// while the scene is running hooks. A probe records every hook it receives
// and can run an action from any of them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"

namespace exhibit {
namespace {

using Journal = std::vector<std::string>;

class Hooked : public Component {
 public:
  static inline Journal* journal = nullptr;
  static inline std::string nextTag = "?";  // the tag of the next one made
  std::string tag = nextTag;
  // Runs once, from the hook of that name ("awake", "update", ...).
  std::map<std::string, std::function<void(Hooked&)>> once;

  void note(const std::string& hook) {
    if (journal) journal->push_back(tag + "." + hook);
    auto it = once.find(hook);
    if (it == once.end()) return;
    auto action = std::move(it->second);
    once.erase(it);
    action(*this);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onApplicationQuit() override { note("quit"); }

  // Notes "<name>:<step>" after each wait, so tests see when it resumes.
  Routine waits(std::string name, std::vector<float> seconds) {
    for (size_t i = 0; i < seconds.size(); ++i) {
      if (seconds[i] < 0) co_await WaitEndOfFrame{};
      else co_await WaitSeconds{seconds[i]};
      if (journal) journal->push_back(tag + "." + name + ":" + std::to_string(i));
    }
  }
  Routine nextFrames(std::string name, int count) {
    for (int i = 0; i < count; ++i) {
      co_await NextFrame{};
      if (journal) journal->push_back(tag + "." + name + ":" + std::to_string(i));
    }
  }

  static void describe(TypeBuilder<Hooked>& t) { t.name("test.Hooked").base<Component>(); }
};

struct FrameOrderTest : testing::Test {
  Journal journal;
  Scene scene;
  void SetUp() override {
    if (!TypeOf<Hooked>::info) Registry::global().add<Hooked>();
    Hooked::journal = &journal;
  }
  void TearDown() override { Hooked::journal = nullptr; }
  Hooked* probe(const std::string& tag, GameObject* parent = nullptr) {
    GameObject* o = scene.createObject(tag, parent);
    return add(o, tag);
  }
  // The tag is given before the component exists: one added to an active
  // object is woken at once.
  Hooked* add(GameObject* o, const std::string& tag) {
    Hooked::nextTag = tag;
    return o->addComponent<Hooked>();
  }
  void frame(float dt = 0.01f) { scene.frame(dt); }
  Journal take() { return std::exchange(journal, {}); }
};

TEST_F(FrameOrderTest, AnObjectActivatedInAnotherUpdateStartsAndUpdatesFromTheNextFrame) {
  scene.beginLoading();
  Hooked* a = probe("a");
  Hooked* b = probe("b");
  b->gameObject().setActive(false);
  scene.finishLoading();
  frame();
  take();
  a->once["update"] = [&](Hooked&) { b->gameObject().setActive(true); };
  frame();
  EXPECT_EQ(take(), (Journal{"a.update", "b.awake", "b.enable", "a.late"}))
      << "woken and enabled at once; no update or late update before its start";
  frame();
  EXPECT_EQ(take(), (Journal{"b.start", "a.update", "b.update", "a.late", "b.late"}));
  a->once["update"] = [&](Hooked&) { b->gameObject().setActive(false); };
  frame();
  EXPECT_EQ(take(), (Journal{"a.update", "b.disable", "a.late"})) << "deactivated: skipped at once";
  b->once["late"] = [&](Hooked&) { a->setEnabled(false); };
  b->gameObject().setActive(true);
  frame();
  EXPECT_EQ(take(), (Journal{"b.enable", "a.update", "b.update", "a.late", "b.late", "a.disable"}))
      << "no second start; a disabled after its late update";
}


TEST_F(FrameOrderTest, DestructionDuringTheUpdatesWaitsForTheEndOfTheFrame) {
  Hooked* a = probe("a");
  Hooked* b = probe("b");
  Hooked* c = probe("c");
  frame();
  take();
  Ref<GameObject> bRef(&b->gameObject());
  Ref<Hooked> cRef(c);
  GameObject* cObject = &c->gameObject();
  b->once["update"] = [&](Hooked&) {
    scene.destroy(&a->gameObject());  // earlier in the list, already updated
    scene.destroy(c);                 // later: still updated this frame
    scene.destroy(&b->gameObject());  // itself
    EXPECT_TRUE(bRef) << "reads as alive until the safe point";
  };
  frame();
  EXPECT_EQ(take(), (Journal{"a.update", "b.update", "c.update", "a.late", "b.late", "c.late", "c.disable",
                             "c.destroy", "a.disable", "a.destroy", "b.disable", "b.destroy"}))
      << "components first, then objects, each in the order they were destroyed";
  EXPECT_FALSE(bRef);
  EXPECT_FALSE(cRef);
  EXPECT_TRUE(cObject->activeInHierarchy()) << "c's object lives on";
  EXPECT_EQ(cObject->components().size(), 1u) << "only its transform is left";
  frame();
  EXPECT_EQ(take(), Journal{}) << "c's object has no probe left";
}

TEST_F(FrameOrderTest, DestroyHooksMayDestroyWhatIsAlreadyQueued) {
  Hooked* a = probe("a");
  Hooked* b = probe("b");
  Hooked* c = probe("c");
  frame();
  take();
  // a's destroy hook queues a component of b, whose object is destroyed in
  // the same pass, and c's object, which is queued already.
  a->once["destroy"] = [&](Hooked&) {
    scene.destroy(b);
    scene.destroy(&c->gameObject());
    scene.destroy(add(&c->gameObject(), "late"));
  };
  scene.destroy(&a->gameObject());
  scene.destroy(&b->gameObject());
  scene.destroy(&c->gameObject());
  scene.flushDestroyed();
  EXPECT_EQ(take(), (Journal{"a.disable", "a.destroy", "late.awake", "late.enable", "b.disable", "b.destroy",
                             "c.disable", "late.disable", "c.destroy", "late.destroy"}))
      << "what the hook queued and its object's destruction freed first reads as none";
  EXPECT_TRUE(scene.roots().empty());
  frame();
  EXPECT_EQ(take(), Journal{});
}

TEST_F(FrameOrderTest, AComponentAddedAtRunTimeStartsBeforeItsFirstUpdate) {
  Hooked* a = probe("a");
  frame();
  take();
  struct Case {
    const char* hook;
    Journal sameFrame, nextFrame;
  };
  const Case cases[] = {
      {"update", {"a.update", "x.awake", "x.enable", "a.late"}, {"x.start", "a.update", "x.update", "a.late", "x.late"}},
      {"late", {"a.update", "a.late", "x.awake", "x.enable"}, {"x.start", "a.update", "x.update", "a.late", "x.late"}},
      // Added by a start hook: started in the same pass, updated from the next frame.
      {"start", {"b.start", "x.awake", "x.enable", "x.start", "a.update", "b.update", "a.late", "b.late"},
       {"a.update", "b.update", "x.update", "a.late", "b.late", "x.late"}},
  };
  for (const Case& k : cases) {
    Hooked* host = a;
    if (std::string(k.hook) == "start") {
      // A fresh component, not started yet, whose start hook adds the next one.
      scene.beginLoading();
      host = add(&a->gameObject(), "b");
      scene.finishLoading();
      take();
    }
    GameObject* o = &a->gameObject();
    host->once[k.hook] = [&](Hooked&) { add(o, "x"); };
    frame();
    EXPECT_EQ(take(), k.sameFrame) << k.hook;
    frame();
    EXPECT_EQ(take(), k.nextFrame) << k.hook;
    for (Hooked* h : o->getComponents<Hooked>())
      if (h != a) scene.destroy(h);
    frame();
    take();
  }
}

TEST_F(FrameOrderTest, ParentActivationDrivesTheChildrensEnableAndDisableHooks) {
  scene.beginLoading();
  Hooked* parent = probe("p");
  Hooked* child = probe("c", &parent->gameObject());
  Hooked* off = add(&child->gameObject(), "off");
  off->setEnabled(false);
  Hooked* sleeper = probe("s", &parent->gameObject());
  sleeper->gameObject().setActive(false);
  scene.finishLoading();
  EXPECT_EQ(take(), (Journal{"p.awake", "c.awake", "off.awake", "p.enable", "c.enable"}))
      << "a disabled component is woken but not enabled; an inactive object is not woken";
  frame();
  take();

  parent->gameObject().setActive(false);
  EXPECT_EQ(take(), (Journal{"p.disable", "c.disable"}));
  off->setEnabled(true);
  EXPECT_EQ(take(), Journal{}) << "its object is inactive in the hierarchy";
  sleeper->gameObject().setActive(true);
  EXPECT_EQ(take(), Journal{}) << "its own flag is on, its parent still off";
  EXPECT_FALSE(sleeper->gameObject().activeInHierarchy());
  parent->gameObject().setActive(true);
  EXPECT_EQ(take(), (Journal{"s.awake", "p.enable", "c.enable", "off.enable", "s.enable"}))
      << "creation hooks of the newly woken first, then enable hooks in scene order";
  frame();
  EXPECT_EQ(take(), (Journal{"off.start", "s.start", "p.update", "c.update", "off.update", "s.update", "p.late",
                             "c.late", "off.late", "s.late"}))
      << "p and c started before; the others start now";
}

TEST_F(FrameOrderTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
  scene.beginLoading();
  Hooked* dark = probe("dark");
  dark->gameObject().setActive(false);
  Hooked* lit = probe("lit");
  Hooked* mover = probe("m");
  scene.finishLoading();
  frame();
  take();
  mover->startRoutine(mover->nextFrames("r", 100));
  mover->gameObject().setParent(&dark->gameObject());
  EXPECT_EQ(take(), Journal{"m.disable"});
  EXPECT_TRUE(mover->gameObject().activeSelf());
  EXPECT_FALSE(mover->gameObject().activeInHierarchy());
  EXPECT_EQ(scene.scheduler().running(), 0u) << "its routines end as on any deactivation";
  mover->gameObject().setParent(&lit->gameObject());
  EXPECT_EQ(take(), Journal{"m.enable"});
  frame();
  EXPECT_EQ(take(), (Journal{"lit.update", "m.update", "lit.late", "m.late"})) << "started already: no second start";

  // An object never active, moved out from under an inactive parent, wakes then.
  scene.beginLoading();
  Hooked* late = probe("late", &dark->gameObject());
  scene.finishLoading();
  EXPECT_EQ(take(), Journal{});
  late->gameObject().setParent(nullptr);
  EXPECT_EQ(take(), (Journal{"late.awake", "late.enable"}));
}

TEST_F(FrameOrderTest, ZeroSecondWaitsResumeAfterTheUpdatesOfTheFrameTheyAreReachedIn) {
  Hooked* a = probe("a");
  frame();
  take();
  a->once["update"] = [](Hooked& h) { h.startRoutine(h.waits("u", {0, 0, 0})); };
  a->once["late"] = [](Hooked& h) { h.startRoutine(h.waits("l", {0})); };
  frame();
  EXPECT_EQ(take(), (Journal{"a.update", "a.u:0", "a.late"}))
      << "a wait reached in the update is due at once; the next one, reached while resuming, waits a frame";
  frame();
  EXPECT_EQ(take(), (Journal{"a.update", "a.u:1", "a.l:0", "a.late"})) << "both due in this frame's pass";
  frame();
  EXPECT_EQ(take(), (Journal{"a.update", "a.u:2", "a.late"}));
}

// Started by a routine as it resumes, ends at once and frees its slot.
Routine instant() { co_return; }

// Resumes after 0 s or at the end of the frame (`atEnd`) and starts a child
// that waits the same way, in the slot `instant` freed.
Routine spawner(Hooked& h, bool atEnd) {
  if (atEnd) co_await WaitEndOfFrame{};
  else co_await WaitSeconds{0};
  h.startRoutine(h.waits("child", {atEnd ? -1.0f : 0.0f}));
  Hooked::journal->push_back("spawned");
}

TEST_F(FrameOrderTest, AWaitReachedWhileRoutinesResumeIsNotDueInTheSamePass) {
  // Whether a routine started by a resuming routine resumes in the same pass
  // must not depend on the storage slot it lands in: it never does, just as
  // a routine that waits again is not resumed twice in one pass.
  for (bool atEnd : {false, true}) {
    Scene fresh;
    Hooked::nextTag = "a";
    Hooked* a = fresh.createObject("a")->addComponent<Hooked>();
    fresh.frame(0.01f);
    take();
    a->startRoutine(spawner(*a, atEnd));
    a->startRoutine(instant());
    fresh.frame(0.01f);
    fresh.frame(0.01f);
    const Journal seconds{"a.update", "spawned", "a.late", "a.update", "a.child:0", "a.late"};
    const Journal endOfFrame{"a.update", "a.late", "spawned", "a.update", "a.late", "a.child:0"};
    EXPECT_EQ(take(), atEnd ? endOfFrame : seconds) << (atEnd ? "end of frame" : "0 s");
  }
}

TEST_F(FrameOrderTest, RoutinesStartedFromDisableAndDestroyHooks) {
  struct Case {
    const char* what;
    std::function<void(Hooked&, Scene&)> act;
    size_t running;  // routines left after the frame
  };
  const Case cases[] = {
      {"the component disabled: its object is active, the routine runs",
       [](Hooked& h, Scene&) { h.setEnabled(false); }, 1},
      {"its object deactivated: nothing to run on", [](Hooked& h, Scene&) { h.gameObject().setActive(false); }, 0},
      {"the component destroyed", [](Hooked& h, Scene& s) { s.destroy(&h); }, 0},
      {"its object destroyed", [](Hooked& h, Scene& s) { s.destroy(&h.gameObject()); }, 0},
  };
  for (const Case& k : cases) {
    Hooked* h = probe("h");
    frame();
    auto keepGoing = [](Hooked& self) { self.startRoutine(self.nextFrames("r", 1000)); };
    h->once["disable"] = keepGoing;
    h->once["destroy"] = keepGoing;
    k.act(*h, scene);
    frame();
    frame();
    EXPECT_EQ(scene.scheduler().running(), k.running) << k.what;
    for (GameObject* r : std::vector<GameObject*>(scene.roots())) scene.destroy(r);
    frame();
    EXPECT_EQ(scene.scheduler().running(), 0u) << k.what;
    take();
  }
}

TEST_F(FrameOrderTest, QuitReachesEveryWokenComponent) {
  scene.beginLoading();
  probe("a");
  Hooked* off = probe("off");
  off->setEnabled(false);
  Hooked* asleep = probe("asleep");
  asleep->gameObject().setActive(false);
  scene.finishLoading();
  take();
  scene.quit();
  EXPECT_EQ(take(), (Journal{"a.quit", "off.quit"}));
}
}  // namespace
}  // namespace exhibit
