/*
 * Pins down the edge cases of the shared helpers: interpolation, clamping, object groups and the
 * lookup of a single instance. The maths tests run tables of inputs with exact or near-exact
 * results, including values that are not a number and bounds in reverse order. The scene tests
 * build small scenes by hand and destroy objects to see how stored references behave afterwards.
 * The static reference in Solo outlives each scene, so the test using it clears it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "behaviour/common/clamps.h"
#include "behaviour/common/instance.h"
#include "behaviour/common/interpolation.h"
#include "behaviour/common/object_group.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace exhibit {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A t outside 0 to 1 gives the nearer end, so -1 gives a and 2 gives b. A t that is not a number
// gives a: from 3 to 9 the result is 3.
TEST(CommonMath, LerpClampsT) {
  struct Case {
    float a, b, t, expected;
  };
  const Case cases[] = {
      {0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.5f, 5}, {-4, 4, 1, 4}, {3, 9, kNaN, 3},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  // Exact comparison works because quarters of these small whole numbers have exact float values.
  EXPECT_EQ(lerp(glm::vec3(0, 2, 4), glm::vec3(4, 2, 0), 0.25f), glm::vec3(1, 2, 3));
  EXPECT_EQ(lerp(glm::vec2(0, 0), glm::vec2(4, 8), 3.0f), glm::vec2(4, 8));
}

// The difference is brought into the range above -180 up to 180, scaled by the clamped t and added
// to a. From 10 to 350 it is 340, which becomes -20, so t 1 gives -10. The result therefore stays
// near a and may lie outside 0 to 360.
TEST(CommonMath, LerpAngleTakesTheShortArcAndDoesNotWrap) {
  struct Case {
    float a, b, t, expected;
  };
  const Case cases[] = {
      {10, 350, 1, -10},     // down through 0, not up through 180
      {10, 350, 0.5f, 0},
      {350, 10, 1, 370},     // up through 360: the result keeps counting
      {720, 0, 1, 720},      // the same direction: no turn
      {0, 180, 1, 180},      // exactly half a turn goes up
      {0, 181, 1, -179},
      {-170, 170, 0.5f, -180},
      {0, 90, 2, 90},        // t clamped
      {0, 90, -1, 0},
      {1000, 30, 1, 1110},   // 1000 is 280: 110 up to 30
  };
  for (const Case& c : cases) EXPECT_NEAR(lerpAngle(c.a, c.b, c.t), c.expected, 1e-3) << c.a << " -> " << c.b << " t " << c.t;
}

// With reversed bounds the order of the tests shows: 25 in 30..20 is both below lo and above hi,
// and gives 30 because lo is tested first.
TEST(CommonMath, ClampAndComponentWiseBounds) {
  struct Case {
    float v, lo, hi, expected;
  };
  const Case cases[] = {
      {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10},
      // lo above hi: below lo gives lo, anything else hi.
      {5, 30, 20, 30}, {25, 30, 20, 30}, {30, 30, 20, 20}, {35, 30, 20, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(clampRange(c.v, c.lo, c.hi), c.expected) << c.v << " in " << c.lo << ".." << c.hi;
  EXPECT_EQ(maxEach(glm::vec3(0.5f, 2, 1), glm::vec3(1)), glm::vec3(1, 2, 1)) << "equal takes the bound";
  EXPECT_EQ(minEach(glm::vec3(0.5f, 2, 1), glm::vec3(1)), glm::vec3(0.5f, 1, 1));
  // Comparisons with such a value are false, so the order of the operands decides the result.
  // std::max(kNaN, 1.0f), for one, would return its first argument.
  EXPECT_EQ(maxEach(kNaN, 1.0f), 1.0f) << "a value that is not a number gives way to the bound";
  EXPECT_EQ(minEach(kNaN, 1.0f), 1.0f);
}

class Solo : public Component {
 public:
  static inline Ref<Solo> instance;
  static void describe(TypeBuilder<Solo>& t) { t.name("test.Solo").base<Component>(); }
};

// The group holds an empty reference and one to a destroyed object, both placed before b. That b
// still changes shows that the loop passes over them instead of stopping.
TEST(CommonScene, GroupsSetEachElementInOrderSkippingNone) {
  Scene scene;
  GameObject* a = scene.createObject("a");
  GameObject* b = scene.createObject("b");
  GameObject* gone = scene.createObject("gone");
  ObjectGroup group{Ref<GameObject>(a), Ref<GameObject>(), Ref<GameObject>(gone), Ref<GameObject>(b)};
  scene.destroy(gone);
  // Destruction is only queued by the call above; the flush carries it out, so the group meets a
  // dead reference.
  scene.flushDestroyed();
  hideGroup(group);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  showGroup(group);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST(CommonScene, InstanceIsFoundOnFirstUseAndSearchedAgainOnceGone) {
  if (!TypeOf<Solo>::info) Registry::global().add<Solo>();
  // The reference is static and may still hold something from an earlier run in the same process.
  Solo::instance.reset();
  Scene scene;
  EXPECT_EQ(instanceOf(scene, Solo::instance), nullptr) << "none to find";
  GameObject* hidden = scene.createObject("hidden");
  // Created first and switched off before it gets its Solo, so a search that ignored activity
  // would return this one.
  hidden->setActive(false);
  hidden->addComponent<Solo>();
  GameObject* first = scene.createObject("first");
  auto* one = first->addComponent<Solo>();
  auto* two = scene.createObject("second")->addComponent<Solo>();
  EXPECT_EQ(instanceOf(scene, Solo::instance), one) << "the first on an active object";
  // Being active matters only to the search. A reference already held is returned while its
  // component lives, even on an inactive object.
  first->setActive(false);
  EXPECT_EQ(instanceOf(scene, Solo::instance), one) << "kept while it lives";
  scene.destroy(first);
  scene.flushDestroyed();
  // With the held component gone the search runs again, passes over the inactive "hidden" and
  // reaches the second.
  EXPECT_EQ(instanceOf(scene, Solo::instance), two);

  // The reference still holds a living component of the first scene here, so being alive is not
  // enough: the lookup must also notice that it belongs to another scene.
  Scene other;
  auto* three = other.createObject("third")->addComponent<Solo>();
  EXPECT_EQ(instanceOf(other, Solo::instance), three) << "another scene searches its own";
}

}  // namespace
}  // namespace exhibit
