/*
 * Checks ray casts against box, sphere and capsule colliders by comparing them with answers worked
 * out by hand. The tests pose objects through their transforms, cast rays through the scene and
 * compare the distance and, where it matters, the point, normal, collider or owning object. Many
 * rays start ten units from a shape's centre, so the expected distance reads as 10 minus the
 * shape's reach towards the ray. Loops that vary the scene either set every varying property again
 * or destroy the object they made before the next case. The last test also checks that repeated
 * casts allocate no memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/euler.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

constexpr float kTol = 1e-4f;

struct RaycastTest : testing::Test {
  Scene scene;
  GameObject* at(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().localPosition = position;
    return o;
  }
  // The ray along +Z from z = -10 through (x, y).
  static Ray forward(float x = 0, float y = 0) { return Ray{{x, y, -10}, {0, 0, 1}}; }
};

// Each shape, posed by its transform, against rays with a known answer.
TEST_F(RaycastTest, ShapesFollowTheirTransformScaleIncluded) {
  struct Case {
    const char* what;
    Ray ray;
    bool hit;
    float distance;
    glm::vec3 normal;
  };
  // A box 2 x 2 x 2 (size 1, scale 2) at z = 5, turned 45 degrees about Y.
  GameObject* box = at("box", {0, 0, 5});
  box->transform().localScale = glm::vec3(2);
  box->transform().setLocalEulerAngles({0, 45, 0});
  box->addComponent<BoxCollider>();
  // A sphere of radius 0.5 * 3 at (10, 0, 0) (scale 1, 3, 2: the largest counts).
  GameObject* sphere = at("sphere", {10, 0, 0});
  sphere->transform().localScale = {1, 3, 2};
  sphere->addComponent<SphereCollider>();
  // A capsule along X (direction 0), radius 0.5, height 4, centre offset 1 in local y, at (0, 20, 0).
  GameObject* capsule = at("capsule", {0, 20, 0});
  auto* cap = capsule->addComponent<CapsuleCollider>();
  // The offset puts the capsule's centre at (0, 21, 0), reaching from x = -2 to 2. Upward from y =
  // 10 its side is met at 20.5, so 10.5 away; from x = 10 its end is 8 away, and a ray at x = 2.6
  // misses.
  cap->direction = 0;
  cap->height = 4;
  cap->center = {0, 1, 0};

  // The scaled box has half extents of 1, so its turned edge lies sqrt(2) from the centre, at z =
  // 3.586. From z = -10 that is a distance of 13.586.
  const float corner = 5 - std::sqrt(2.0f);                   // the box's corner edge faces the ray
  const glm::vec3 face = glm::normalize(glm::vec3(1, 0, 1));  // the box's local +Z
  const Case cases[] = {
      // On the edge two faces meet: either normal will do.
      {"box, turned: meets the corner edge", forward(), true, 10 + corner, {}},
      {"box, turned: misses past the corner", forward(1.5f, 0), false, 0, {}},
      {"box from the side, along -X: another edge", Ray{{10, 0.5f, 5}, {-1, 0, 0}}, true, 10 - std::sqrt(2.0f), {}},
      {"box, square onto a turned face", Ray{face * 10.0f + glm::vec3(0, 0.9f, 5), -face}, true, 10 - 1, face},
      {"sphere, scaled radius 1.5", Ray{{10, 0, -10}, {0, 0, 2}}, true, 10 - 1.5f, {0, 0, -1}},
      {"sphere, grazing outside", Ray{{11.6f, 0, -10}, {0, 0, 1}}, false, 0, {}},
      {"capsule side, from below", Ray{{0.5f, 10, 0}, {0, 1, 0}}, true, 10 + 0.5f, {0, -1, 0}},
      {"capsule end sphere, along -X", Ray{{10, 21, 0}, {-1, 0, 0}}, true, 10 - 2, {1, 0, 0}},
      {"capsule, past its end", Ray{{2.6f, 10, 0}, {0, 1, 0}}, false, 0, {}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = raycast(scene, c.ray, hit);
    ASSERT_EQ(got, c.hit) << c.what;
    if (!got) {
      EXPECT_FALSE(hit.collider) << c.what;
      continue;
    }
    EXPECT_NEAR(hit.distance, c.distance, kTol) << c.what;
    // Distance counts world units, not multiples of the direction: the sphere's ray has direction
    // (0, 0, 2) and still expects 8.5, so the point is rebuilt from the unit vector.
    const glm::vec3 unit = glm::normalize(c.ray.direction);
    const glm::vec3 point = c.ray.origin + unit * c.distance;
    EXPECT_NEAR(glm::length(hit.point - point), 0, kTol) << c.what;
    EXPECT_NEAR(glm::length(hit.normal), 1, kTol) << c.what;
    // A zero vector can't be a real normal, so the table uses it where the direction is left open.
    // Unit length is checked even then.
    if (c.normal != glm::vec3(0)) {
      EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, kTol) << c.what;
    }
  }
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesThroughIt) {
  // The origin lies inside all three shapes here. Their far sides, such as this sphere's at z = 5,
  // must not count, so the first hit is the front of the box beyond, at 8 - 0.5 = 7.5.
  at("outer", {0, 0, 0})->addComponent<SphereCollider>()->radius = 5;
  auto* box = at("box", {0, 0, 0})->addComponent<BoxCollider>();
  box->size = glm::vec3(2);
  at("capsule", {0, 0, 0})->addComponent<CapsuleCollider>();
  GameObject* beyond = at("beyond", {0, 0, 8});
  beyond->addComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(raycast(scene, Ray{{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), beyond);
  EXPECT_NEAR(hit.distance, 7.5f, kTol);
}

TEST_F(RaycastTest, MasksDistancesAndEnabledFlagsDecideWhatIsMet) {
  GameObject* near = at("near", {0, 0, 0});
  near->addComponent<BoxCollider>();
  GameObject* far = at("far", {0, 0, 10});
  far->addComponent<BoxCollider>();
  struct Case {
    const char* what;
    int nearLayer;
    bool nearEnabled, nearActive;
    float maxDistance;
    LayerMask mask;
    const GameObject* expected;
  };
  // The near box is entered at 9.5 and the far one at 19.5. The maximum is inclusive, so 9.5 still
  // meets the near box and 9.4 meets neither. When layer or state rules the near box out, the far
  // one is met if the mask admits it.
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"nearest first", 0, true, true, inf, kDefaultRaycastLayers, near},
      {"layer 2 is left out by default", 2, true, true, inf, kDefaultRaycastLayers, far},
      {"layer 2 with every layer", 2, true, true, inf, LayerMask{-1}, near},
      {"mask of layer 5 only", 5, true, true, inf, LayerMask{1 << 5}, near},
      {"mask without layer 0", 0, true, true, inf, LayerMask{1 << 5}, nullptr},
      {"disabled collider", 0, false, true, inf, kDefaultRaycastLayers, far},
      {"inactive object", 0, true, false, inf, kDefaultRaycastLayers, far},
      {"within max distance (entry at 9.5)", 0, true, true, 9.5f, kDefaultRaycastLayers, near},
      {"beyond max distance", 0, true, true, 9.4f, kDefaultRaycastLayers, nullptr},
      {"negative max distance", 0, true, true, -1, kDefaultRaycastLayers, nullptr},
  };
  for (const Case& c : cases) {
    // All three settings are written for each case, so that a layer or a disabled state can't leak
    // in from the case before.
    near->layer = c.nearLayer;
    near->getComponent<BoxCollider>()->setEnabled(c.nearEnabled);
    near->setActive(c.nearActive);
    RaycastHit hit;
    bool got = raycast(scene, forward(), hit, c.maxDistance, c.mask);
    EXPECT_EQ(got, c.expected != nullptr) << c.what;
    EXPECT_EQ(got ? &hit.collider->gameObject() : nullptr, c.expected) << c.what;
  }
}

TEST_F(RaycastTest, TheOwnerIsTheNearestRigidBodyObject) {
  GameObject* body = at("body", {0, 0, 0});
  body->addComponent<Rigidbody>();
  GameObject* part = at("part", {0, 0, 0}, body);
  GameObject* inner = at("inner", {0, 0, 0}, part);
  // The collider's object and its parent `part` have no body yet, so the search climbs two levels
  // to `body`.
  inner->addComponent<BoxCollider>();
  GameObject* loose = at("loose", {5, 0, 0});
  loose->addComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(raycast(scene, forward(), hit));
  EXPECT_EQ(&hit.collider->gameObject(), inner);
  EXPECT_EQ(hit.owner.get(), body);
  // A body on `part` is closer to the collider than the one on `body`, so the next cast reports a
  // new owner for the same collider.
  part->addComponent<Rigidbody>();
  ASSERT_TRUE(raycast(scene, forward(), hit));
  EXPECT_EQ(hit.owner.get(), part);
  ASSERT_TRUE(raycast(scene, forward(5), hit));
  EXPECT_EQ(hit.owner.get(), loose);
}

TEST_F(RaycastTest, EdgesOfTheBoxTest) {
  // A unit box at the origin (faces at +-0.5).
  auto* box = at("box", {0, 0, 0})->addComponent<BoxCollider>();
  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
    bool hit;
    float distance;
  };
  // Touching counts on the way in: a ray that starts on a face and heads in hits at 0 even with
  // maximum 0, but one heading out misses. The diagonal enters at (-0.5, -0.5, -0.5), 9.5 along
  // each axis, so its distance is sqrt(3) * 9.5, about 16.45.
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"parallel to the top face, inside its slab", Ray{{0, 0.25f, -10}, {0, 0, 1}}, inf, true, 9.5f},
      {"parallel, in the plane of the top face: the surface counts", Ray{{0, 0.5f, -10}, {0, 0, 1}}, inf, true, 9.5f},
      {"parallel, just above the top face", Ray{{0, 0.5001f, -10}, {0, 0, 1}}, inf, false, 0},
      {"parallel, pointing away", Ray{{0, 0, -10}, {0, 0, -1}}, inf, false, 0},
      {"from the surface heading in, maximum 0", Ray{{0, 0, -0.5f}, {0, 0, 1}}, 0, true, 0},
      {"from the surface heading out", Ray{{0, 0, -0.5f}, {0, 0, -1}}, inf, false, 0},
      {"from outside, maximum 0", Ray{{0, 0, -1}, {0, 0, 1}}, 0, false, 0},
      {"maximum exactly at the entry", Ray{{0, 0, -1}, {0, 0, 1}}, 0.5f, true, 0.5f},
      {"not a number as maximum", Ray{{0, 0, -1}, {0, 0, 1}}, std::numeric_limits<float>::quiet_NaN(), false, 0},
      {"a long direction is made unit", Ray{{0, 0, -10}, {0, 0, 100}}, inf, true, 9.5f},
      {"diagonal through the corner", Ray{{-10, -10, -10}, {1, 1, 1}}, inf, true, std::sqrt(3.0f) * 9.5f},
      {"origin not a number", Ray{{std::numeric_limits<float>::quiet_NaN(), 0, -10}, {0, 0, 1}}, inf, false, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_EQ(raycast(scene, c.ray, hit, c.maxDistance), c.hit) << c.what;
    if (c.hit) {
      EXPECT_NEAR(hit.distance, c.distance, kTol) << c.what;
      EXPECT_EQ(hit.collider.get(), box) << c.what;
    }
  }
  // Turned a quarter about Y, the box's faces are parallel to the ray again,
  // though the turned axes carry rounding.
  box->transform().setLocalEulerAngles({0, 90, 0});
  // The quarter turn lays local Z along world X, so the near face is at x = -1.5 and the ray from
  // -10 meets it after 8.5. Local X, still 1 long, lies along world Z, which is why z = 0.6
  // misses.
  box->size = {1, 1, 3};  // now 3 long along world X
  RaycastHit hit;
  ASSERT_TRUE(raycast(scene, Ray{{-10, 0.25f, 0}, {1, 0, 0}}, hit));
  EXPECT_NEAR(hit.distance, 8.5f, kTol);
  EXPECT_NEAR(glm::length(hit.normal - glm::vec3(-1, 0, 0)), 0, kTol);
  EXPECT_FALSE(raycast(scene, Ray{{-10, 0, 0.6f}, {1, 0, 0}}, hit)) << "just past its side, along it";
}

TEST_F(RaycastTest, CapsulesLieAlongTheirAxisScaledAndTurned) {
  // With radius 0.5 and height 3, the end spheres are centred 1 from the middle. At x = 1.2 the
  // ray is 0.2 past such a centre, so the surface lies sqrt(0.25 - 0.04), about 0.458, from the
  // axis and the distance is 9.542.
  struct Case {
    const char* what;
    int direction;
    // Scale (3, 0.5, 1) on a Y capsule gives height 1.5 and radius 1.5; a height below twice the
    // radius leaves just a sphere, met at 10 - 1.5. Scale -2 along Z counts as 2, so the height is
    // 6 and the end is met at 7.
    glm::vec3 scale, euler;
    Ray ray;
    bool hit;
    float distance;
  };
  // Radius 0.5, height 3: ends 1.5 from the centre along the axis.
  const Case cases[] = {
      {"X: along the axis meets the end", 0, {1, 1, 1}, {0, 0, 0}, Ray{{-10, 0, 0}, {1, 0, 0}}, true, 8.5f},
      {"X: across it meets the side", 0, {1, 1, 1}, {0, 0, 0}, Ray{{1, -10, 0}, {0, 1, 0}}, true, 9.5f},
      {"X: across, over the end sphere", 0, {1, 1, 1}, {0, 0, 0}, Ray{{1.2f, -10, 0}, {0, 1, 0}}, true,
       10 - std::sqrt(0.25f - 0.04f)},
      {"X: across, beyond the end", 0, {1, 1, 1}, {0, 0, 0}, Ray{{1.6f, -10, 0}, {0, 1, 0}}, false, 0},
      {"Y: along the axis", 1, {1, 1, 1}, {0, 0, 0}, Ray{{0, 10, 0}, {0, -1, 0}}, true, 8.5f},
      {"Y: across, beyond the end", 1, {1, 1, 1}, {0, 0, 0}, Ray{{0, 1.6f, -10}, {0, 0, 1}}, false, 0},
      {"Z: along the axis", 2, {1, 1, 1}, {0, 0, 0}, Ray{{0, 0, -10}, {0, 0, 1}}, true, 8.5f},
      {"Z: across it", 2, {1, 1, 1}, {0, 0, 0}, Ray{{-10, 0, 0.8f}, {1, 0, 0}}, true, 9.5f},
      // Scale: the height with the axis' scale, the radius with the larger other.
      {"Y scaled (2, 3, 1): the end", 1, {2, 3, 1}, {0, 0, 0}, Ray{{0, 10, 0}, {0, -1, 0}}, true, 10 - 4.5f},
      {"Y scaled (2, 3, 1): the side, radius 1", 1, {2, 3, 1}, {0, 0, 0}, Ray{{0, 0, -10}, {0, 0, 1}}, true, 9},
      {"Y scaled (3, 0.5, 1): a sphere of radius 1.5", 1, {3, 0.5f, 1}, {0, 0, 0}, Ray{{0, 10, 0}, {0, -1, 0}},
       true, 8.5f},
      // Turned a quarter about Z, the Y axis lies along world -X.
      {"Y turned about Z: along world X", 1, {1, 1, 1}, {0, 0, 90}, Ray{{10, 0, 0}, {-1, 0, 0}}, true, 8.5f},
      {"Y turned about Z: world Y meets the side", 1, {1, 1, 1}, {0, 0, 90}, Ray{{0.8f, 10, 0}, {0, -1, 0}}, true,
       9.5f},
      {"negative scale counts by size", 2, {-1, -1, -2}, {0, 0, 0}, Ray{{0, 0, -10}, {0, 0, 1}}, true, 7},
  };
  for (const Case& c : cases) {
    GameObject* o = at("capsule", {0, 0, 0});
    o->transform().localScale = c.scale;
    o->transform().setLocalEulerAngles(c.euler);
    auto* capsule = o->addComponent<CapsuleCollider>();
    capsule->direction = c.direction;
    capsule->height = 3;
    RaycastHit hit;
    ASSERT_EQ(raycast(scene, c.ray, hit), c.hit) << c.what;
    if (c.hit) {
      EXPECT_NEAR(hit.distance, c.distance, kTol) << c.what;
    }
    // The capsules all stand at the origin, so this one has to be gone before the next cast or it
    // could be hit in place of the new one.
    scene.destroy(o);
    scene.flushDestroyed();
  }
}

TEST_F(RaycastTest, SpheresAndBoxesUnderATurnedScaledParent) {
  GameObject* parent = at("parent", {0, 0, 10});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  // The turn sends local +Z to world +X and the scale stretches it, so the child's local offset of
  // 1 becomes 4 in world x.
  parent->transform().localScale = {1, 1, 4};  // the parent's Z is world X
  GameObject* child = at("child", {0, 0, 1}, parent);  // world (4, 0, 10)
  auto* sphere = child->addComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(raycast(scene, Ray{{4, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider.get(), sphere);
  EXPECT_NEAR(hit.distance, 10 - 2, kTol) << "radius 0.5 times the largest scale, 4";
  // Both colliders sit on the same object, and along world Z the sphere of radius 2 would be met
  // before the box, which reaches just 0.5 that way.
  sphere->setEnabled(false);
  auto* box = child->addComponent<BoxCollider>();
  ASSERT_TRUE(raycast(scene, Ray{{-10, 0, 10}, {1, 0, 0}}, hit));
  EXPECT_EQ(hit.collider.get(), box);
  EXPECT_NEAR(hit.distance, 14 - 2, kTol) << "4 long along world X around x = 4";
  ASSERT_TRUE(raycast(scene, Ray{{4, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.distance, 10 - 0.5f, kTol) << "1 deep along world Z";
  box->setEnabled(false);
  EXPECT_FALSE(raycast(scene, Ray{{4, 0, 0}, {0, 0, 1}}, hit)) << "both disabled";
  sphere->setEnabled(true);
  EXPECT_TRUE(raycast(scene, Ray{{4, 0, 0}, {0, 0, 1}}, hit)) << "enabled again";
  // Layer 31 is the top bit of a 32-bit int. Clearing just that bit leaves the object out, while
  // layer 40 has no bit, so even a mask of all ones doesn't admit it.
  child->layer = 31;
  EXPECT_TRUE(raycast(scene, Ray{{4, 0, 0}, {0, 0, 1}}, hit)) << "layer 31 is in the default mask";
  EXPECT_FALSE(raycast(scene, Ray{{4, 0, 0}, {0, 0, 1}}, hit, 100, LayerMask{~(1 << 31)}));
  child->layer = 40;
  EXPECT_FALSE(raycast(scene, Ray{{4, 0, 0}, {0, 0, 1}}, hit, 100, LayerMask{-1})) << "no such layer";
}

TEST_F(RaycastTest, AllHitsComeNearestFirstIntoReusedStorage) {
  // Created far to near, so the order is the sorting's doing.
  at("c", {0, 0, 20})->addComponent<SphereCollider>();
  at("b", {0, 0, 10})->addComponent<CapsuleCollider>()->direction = 2;
  at("a", {0, 0, 0})->addComponent<BoxCollider>();
  GameObject* ignored = at("ignored", {0, 0, 5});
  ignored->layer = 2;
  ignored->addComponent<BoxCollider>();
  std::vector<RaycastHit> hits;
  ASSERT_EQ(raycastAll(scene, forward(), hits), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "a");
  EXPECT_EQ(hits[1].collider->gameObject().name, "b");
  EXPECT_EQ(hits[2].collider->gameObject().name, "c");
  // The capsule along Z reaches 1 from its centre, so it is entered at z = 9, 19 from the start.
  // The sphere c is entered at 29.5, which is why a maximum of 25 leaves two hits.
  EXPECT_NEAR(hits[1].distance, 20 - 1, kTol);
  EXPECT_EQ(raycastAll(scene, forward(), hits, 25), 2u) << "max distance applies";
  EXPECT_EQ(raycastAll(scene, Ray{{0, 0, -10}, {0, 0, 0}}, hits), 0u) << "a ray without direction meets nothing";

  // The cast before this one left no hits, so the list is filled with three again before counting
  // starts. The counted casts then find storage large enough and must not allocate.
  raycastAll(scene, forward(), hits);
  long n = testing_support::countDuring([&] {
    RaycastHit hit;
    for (int i = 0; i < 10; ++i) {
      raycastAll(scene, forward(), hits);
      raycast(scene, forward(), hit);
    }
  });
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace exhibit
