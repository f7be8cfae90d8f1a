// Euler angles (Z, then X, then Y; read back with x in [-90, 90] and every
// angle in [0, 360)) and transforms in parent and world space.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/euler.h"
#include "engine/core/scene.h"

namespace exhibit {
namespace {

// How far apart two rotations are: the largest move of a unit axis, in degrees.
float apart(const glm::quat& a, const glm::quat& b) {
  float worst = 0;
  for (glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
    worst = std::max(worst, glm::length(a * v - b * v));
  return glm::degrees(worst);
}

bool inRange(glm::vec3 e) {
  for (int i = 0; i < 3; ++i)
    if (!(e[i] >= 0 && e[i] < 360) || std::signbit(e[i])) return false;
  return e.x <= 90 || e.x >= 270;  // x within [-90, 90]
}

TEST(EulerAngles, ReadBackGivesTheSameRotationInRangeEvenNearStraightUpOrDown) {
  const float xs[] = {0, 30, -45, 88, 89.5f, 89.9f, 89.99f, 89.999f, 90, -90, -89.9f, 90.01f, 120, 270, 450};
  const float ys[] = {0, 30, 135, -170, 359.9f};
  const float zs[] = {0, 20, -60, 90, 179.9f};
  for (float x : xs)
    for (float y : ys)
      for (float z : zs) {
        const glm::quat q = quatFromEuler({x, y, z});
        const glm::vec3 e = eulerFromQuat(q);
        EXPECT_TRUE(inRange(e)) << x << " " << y << " " << z << " read " << e.x << " " << e.y << " " << e.z;
        EXPECT_LT(apart(quatFromEuler(e), q), 2e-3f)
            << x << " " << y << " " << z << " read " << e.x << " " << e.y << " " << e.z;
      }
}

TEST(EulerAngles, ReadingsOfKnownRotations) {
  struct Case {
    glm::vec3 set, read;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{-10, 370, 20}, {350, 10, 20}},
      {{30, 45, 60}, {30, 45, 60}},
      {{89.5f, 30, 20}, {89.5f, 30, 20}},  // close to straight down, still apart
      {{120, 0, 0}, {60, 180, 180}},       // x past 90 reads as the same turn with x within range
      // Straight down (+90 about X) or up: yaw and roll share an axis, z reads 0.
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -0.0f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 e = eulerFromQuat(quatFromEuler(c.set));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(std::remainder(e[i] - c.read[i], 360.0f), 0, 2e-3f)
          << "set " << c.set.x << " " << c.set.y << " " << c.set.z << ", axis " << i << " read " << e[i];
    }
    EXPECT_TRUE(inRange(e)) << "-0 reads as 0 too";
  }
}

TEST(EulerAngles, TurnsFollowTheAxisConventions) {
  struct Case {
    glm::vec3 euler, from, to;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // +90 about Y turns +Z into +X
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // +90 about X turns +Y into +Z
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  // +90 about Z turns +X into +Y
      // Z first, then X, then Y, each about the fixed axes: +X goes to +Y
      // (about Z), to +Z (about X), back to +X (about Y).
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}},  // +Z stays (Z), to -Y (X), stays (Y)
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // +Y to +Z (X), then to +X (Y)
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // +X to +Y (Z), Y leaves it
  };
  for (const Case& c : cases) {
    const glm::vec3 got = quatFromEuler(c.euler) * c.from;
    EXPECT_LT(glm::length(got - c.to), 1e-5f) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  }
}

TEST(Transforms, LocalAnglesAreInTheParentsSpaceAndWorldAnglesInTheWorlds) {
  Scene scene;
  GameObject* parent = scene.createObject("parent");
  parent->transform().localPosition = {0, 0, 5};
  parent->transform().setLocalEulerAngles({0, 90, 0});
  parent->transform().localScale = glm::vec3(2);
  GameObject* child = scene.createObject("child", parent);
  child->transform().localPosition = {0, 0, 1};
  child->transform().setLocalEulerAngles({0, 90, 0});
  Transform& t = child->transform();
  EXPECT_LT(glm::length(t.position() - glm::vec3(2, 0, 5)), 1e-5f) << "the parent's +Z is the world's +X, scaled 2";
  EXPECT_LT(glm::length(t.forward() - glm::vec3(0, 0, -1)), 1e-5f) << "two quarter turns";
  EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3f);
  EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3f);

  t.setEulerAngles({0, 0, 0});
  EXPECT_LT(glm::length(t.forward() - glm::vec3(0, 0, 1)), 1e-5f);
  EXPECT_NEAR(t.localEulerAngles().y, 270, 1e-3f) << "-90 in the parent's space";
  t.setPosition({0, 0, 0});
  EXPECT_LT(glm::length(t.localPosition - glm::vec3(2.5f, 0, 0)), 1e-5f) << "-5 along world Z is +X/2 in the parent";

  // Re-parenting keeps the world pose.
  const glm::vec3 where = t.position();
  const glm::quat turned = t.rotation();
  child->setParent(nullptr);
  EXPECT_LT(glm::length(t.position() - where), 1e-5f);
  EXPECT_LT(apart(t.rotation(), turned), 1e-3f);
  EXPECT_LT(glm::length(t.localScale - glm::vec3(2)), 1e-5f);
}

}  // namespace
}  // namespace exhibit
