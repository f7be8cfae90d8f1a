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
  cap->direction = 0;
  cap->height = 4;
  cap->center = {0, 1, 0};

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
    const glm::vec3 unit = glm::normalize(c.ray.direction);
    const glm::vec3 point = c.ray.origin + unit * c.distance;
    EXPECT_NEAR(glm::length(hit.point - point), 0, kTol) << c.what;
    EXPECT_NEAR(glm::length(hit.normal), 1, kTol) << c.what;
    if (c.normal != glm::vec3(0)) {
      EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, kTol) << c.what;
    }
  }
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesThroughIt) {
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
  inner->addComponent<BoxCollider>();
  GameObject* loose = at("loose", {5, 0, 0});
  loose->addComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(raycast(scene, forward(), hit));
  EXPECT_EQ(&hit.collider->gameObject(), inner);
  EXPECT_EQ(hit.owner.get(), body);
  part->addComponent<Rigidbody>();
  ASSERT_TRUE(raycast(scene, forward(), hit));
  EXPECT_EQ(hit.owner.get(), part);
  ASSERT_TRUE(raycast(scene, forward(5), hit));
  EXPECT_EQ(hit.owner.get(), loose);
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
  EXPECT_NEAR(hits[1].distance, 20 - 1, kTol);
  EXPECT_EQ(raycastAll(scene, forward(), hits, 25), 2u) << "max distance applies";
  EXPECT_EQ(raycastAll(scene, Ray{{0, 0, -10}, {0, 0, 0}}, hits), 0u) << "a ray without direction meets nothing";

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
