/*
 * Checks how a scene's searches, messages, awake calls and routines respond when objects are
 * deactivated or components disabled. Tests build their own small hierarchy through the fixture,
 * change what is active, then compare tags in search order or read the counters the component
 * keeps. The component type has to be registered before it is added to an object, and its
 * operations are then reached by the names given at registration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"

namespace exhibit {
namespace {

// A component that counts what reaches it and keeps one routine's progress.
class Marker : public Component {
 public:
  std::string tag;
  int hits = 0, awakes = 0, steps = 0;
  void awake() override { ++awakes; }
  void Hit() { ++hits; }
  // Suspends before it counts, so starting the routine adds nothing and each later resume adds one
  // step. The loop has no exit: it stops when the scene ends it.
  Routine Count() {
    for (;;) {
      co_await NextFrame{};
      ++steps;
    }
  }
  // The strings given here are what sendMessage and call look operations up by, so renaming one
  // breaks the tests that pass it.
  static void describe(TypeBuilder<Marker>& t) {
    t.name("test.Marker").base<Component>().op<&Marker::Hit>("Hit").op<&Marker::Count>("Count");
  }
};

struct ObjectModelTest : testing::Test {
  Scene scene;
  // The fixture is built anew for each test while the registry is global, so the type is added
  // just once per process.
  void SetUp() override {
    if (!TypeOf<Marker>::info) Registry::global().add<Marker>();
  }
  // The tag repeats the object's name, which lets the expected lists below be read as object
  // names.
  Marker* marked(const std::string& name, GameObject* parent = nullptr) {
    auto* m = scene.createObject(name, parent)->addComponent<Marker>();
    m->tag = name;
    return m;
  }
  std::vector<std::string> found() {
    std::vector<std::string> out;
    for (Marker* m : scene.findAll<Marker>()) out.push_back(m->tag);
    return out;
  }
};

TEST_F(ObjectModelTest, SearchesSeeActiveObjectsOnlyInSceneOrder) {
  Marker* a = marked("a");
  Marker* b = marked("b");
  marked("a1", &a->gameObject());
  Marker* a2 = marked("a2", &a->gameObject());
  marked("a2x", &a2->gameObject());
  EXPECT_EQ(found(), (std::vector<std::string>{"a", "a1", "a2", "a2x", "b"})) << "depth first, listed order";

  // Takes a2x out as well, though its own flag stays set, because its parent is now inactive.
  a2->gameObject().setActive(false);
  b->setEnabled(false);  // a disabled component is still found
  EXPECT_EQ(found(), (std::vector<std::string>{"a", "a1", "b"}));
  EXPECT_EQ(scene.findObject("a2x"), nullptr) << "inactive in hierarchy";
  EXPECT_EQ(scene.findFirst<Marker>()->tag, "a");
  a->gameObject().setActive(false);
  EXPECT_EQ(scene.findFirst<Marker>()->tag, "b");
}

// Transforms and the Component base keep no per-type list; their searches
// walk the objects and answer as the listed types' do.
TEST_F(ObjectModelTest, SearchesForTransformsAndComponentsWalkTheObjectsInSceneOrder) {
  Marker* b = marked("b");
  Marker* a = marked("a", &b->gameObject());
  Marker* hidden = marked("hidden");
  hidden->gameObject().setActive(false);
  const std::vector<Transform*> transforms = scene.findAll<Transform>();
  ASSERT_EQ(transforms.size(), 2u);
  EXPECT_EQ(transforms[0], &b->transform());
  EXPECT_EQ(transforms[1], &a->transform());
  EXPECT_EQ(scene.findFirst<Transform>(), &b->transform());
  const std::vector<Component*> all = scene.findAll<Component>();
  EXPECT_EQ(all, (std::vector<Component*>{&b->transform(), b, &a->transform(), a})) << "each object's in its order";
  EXPECT_TRUE(scene.componentsOf<Transform>().empty());
  // Counts the hidden marker too: this list holds inactive components, where findAll leaves them
  // out.
  EXPECT_EQ(scene.componentsOf<Marker>().size(), 3u);
}

TEST_F(ObjectModelTest, SearchesInChildrenTakeInactiveObjectsOnlyWhenAsked) {
  Marker* root = marked("root");
  Marker* hidden = marked("hidden", &root->gameObject());
  marked("under hidden", &hidden->gameObject());
  marked("shown", &root->gameObject());
  hidden->gameObject().setActive(false);
  auto tags = [](const std::vector<Marker*>& list) {
    std::vector<std::string> out;
    for (Marker* m : list) out.push_back(m->tag);
    return out;
  };
  GameObject& r = root->gameObject();
  EXPECT_EQ(tags(r.getComponentsInChildren<Marker>()), (std::vector<std::string>{"root", "shown"}));
  EXPECT_EQ(tags(r.getComponentsInChildren<Marker>(true)),
            (std::vector<std::string>{"root", "hidden", "under hidden", "shown"}));
  // The starting object is itself inactive, so neither its own marker nor the one below it is
  // returned.
  EXPECT_EQ(hidden->gameObject().getComponentsInChildren<Marker>().size(), 0u);
  EXPECT_EQ(static_cast<Marker*>(r.getComponentInChildren<Marker>(true))->tag, "root");
}

TEST_F(ObjectModelTest, MessagesSkipObjectsInactiveInTheHierarchyAndInactiveObjectsWakeWhenActivated) {
  Marker* parent = marked("parent");
  Marker* child = marked("child", &parent->gameObject());
  parent->gameObject().setActive(false);
  // The return value is the number of components that received the message.
  EXPECT_EQ(scene.sendMessage(child->gameObject(), "Hit"), 0) << "the child is active, its parent is not";
  EXPECT_EQ(child->hits, 0);
  parent->gameObject().setActive(true);
  child->setEnabled(false);
  EXPECT_EQ(scene.sendMessage(child->gameObject(), "Hit"), 1) << "enabled or not";

  scene.beginLoading();
  GameObject* sleeper = scene.createObject("sleeper");
  // Deactivated before the component is added, so finishLoading meets a component whose object has
  // never been active.
  sleeper->setActive(false);
  auto* late = sleeper->addComponent<Marker>();
  scene.finishLoading();
  EXPECT_EQ(late->awakes, 0) << "creation waits for the first activation";
  sleeper->setActive(true);
  // The second round of off and on shows that awake runs on the first activation and is not
  // repeated.
  sleeper->setActive(false);
  sleeper->setActive(true);
  EXPECT_EQ(late->awakes, 1);
}

TEST_F(ObjectModelTest, DisablingAComponentKeepsItsRoutinesAndDeactivatingEndsThem) {
  Marker* m = marked("m");
  scene.call(*m, "Count");
  // One step per frame: this makes steps 1, and the frame after disabling makes it 2.
  scene.frame(1.0f / 60);
  m->setEnabled(false);
  scene.frame(1.0f / 60);
  EXPECT_EQ(m->steps, 2);
  m->gameObject().setActive(false);
  // Reactivating does not restart the ended routine, so the next frame leaves steps at 2.
  m->gameObject().setActive(true);
  scene.frame(1.0f / 60);
  EXPECT_EQ(m->steps, 2);
  EXPECT_EQ(scene.scheduler().running(), 0u);
}

}  // namespace
}  // namespace exhibit
