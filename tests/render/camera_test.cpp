/*
 * Checks how a Camera maps between world and screen, builds picking rays, is chosen as a scene's
 * main camera and exposes its fields by name. The fixture's scene has a 200 by 100 screen, and its
 * helper adds posed cameras to that scene, so the expected pixels follow from this size. Screen
 * points carry depth in z, which is what lets them be turned back into world points.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/type_info.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast.h"
#include "engine/render/camera.h"

namespace exhibit {
namespace {

constexpr float kTol = 1e-3f;

float distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

struct CameraTest : testing::Test {
  Scene scene{SceneSettings{.screen = {200, 100}}};
  Camera* camera(const std::string& name, glm::vec3 position, glm::vec3 euler, bool main = true) {
    GameObject* o = scene.createObject(name);
    o->transform().localPosition = position;
    o->transform().setLocalEulerAngles(euler);
    auto* c = o->addComponent<Camera>();
    c->isMain = main;
    return c;
  }
};

TEST_F(CameraTest, ProjectsWithAVerticalFieldOfViewFromTheBottomLeft) {
  Camera* c = camera("cam", {0, 0, 0}, {0, 0, 0});
  c->fieldOfView = 90;  // tan(45) = 1: at depth d the screen spans 2d high, 4d wide
  struct Case {
    glm::vec3 world, screen;
  };
  // With these settings x is 100 + 100 * x / (2 * z) and y is 50 + 50 * y / z, so {1, 0, 1} gives
  // 100 + 50 = 150.
  const Case cases[] = {
      {{0, 0, 1}, {100, 50, 1}},   // straight ahead: the centre
      {{2, 1, 1}, {200, 100, 1}},  // top right corner
      {{-4, -2, 2}, {0, 0, 2}},    // bottom left corner, deeper
      {{1, 0, 1}, {150, 50, 1}},
      {{0, 0, -3}, {100, 50, -3}},  // behind: depth is negative
  };
  for (const Case& k : cases) {
    EXPECT_LT(distance(c->worldToScreen(k.world), k.screen), kTol) << k.world.x << "," << k.world.y << "," << k.world.z;
  }
  EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreenForATurnedCamera) {
  Camera* c = camera("cam", {3, -2, 7}, {20, 135, 10});
  c->fieldOfView = 40;
  // The camera is turned 135 degrees about y, so {3, -2, 12}, five units along +z from it, lies
  // behind it: the round trip must hold for negative depth too.
  const glm::vec3 points[] = {{0, 0, 0}, {5, 1, -3}, {3, -2, 12}, {-10, 4, 2}};
  for (glm::vec3 p : points) {
    const glm::vec3 s = c->worldToScreen(p);
    EXPECT_LT(distance(c->screenToWorld(s), p), kTol) << p.x << "," << p.y << "," << p.z;
  }
  // A point ahead along the camera's forward axis lies at the screen centre.
  const glm::vec3 ahead = c->transform().position() + c->transform().forward() * 4.0f;
  EXPECT_LT(distance(c->worldToScreen(ahead), {100, 50, 4}), kTol);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
  Camera* c = camera("cam", {1, 2, -5}, {-10, 30, 0});
  c->nearClip = 0.5f;
  const glm::vec2 points[] = {{100, 50}, {0, 0}, {200, 100}, {37, 81}};
  for (glm::vec2 p : points) {
    const Ray ray = c->screenPointToRay(p);
    EXPECT_NEAR(glm::length(ray.direction), 1, kTol);
    EXPECT_LT(distance(ray.origin, c->screenToWorld({p, 0.5f})), kTol);
    const glm::vec3 deep = c->screenToWorld({p, 9.0f});
    // Depth is measured along the camera's forward axis, while a ray away from the centre runs at
    // a slant to it. The length to walk is therefore taken between the two points, not as 9 - 0.5.
    const glm::vec3 along = ray.origin + ray.direction * glm::length(deep - ray.origin);
    EXPECT_LT(distance(along, deep), kTol);
  }
  // The ray through a box's screen point meets that box.
  GameObject* box = scene.createObject("box");
  box->transform().localPosition = {4, 0, 3};
  box->addComponent<BoxCollider>();
  RaycastHit hit;
  const glm::vec3 s = c->worldToScreen(box->transform().position());
  // Dropping s.z loses nothing, since all depths at one screen point lie on the same ray. The
  // assertion ends the test on a miss, before hit.collider is dereferenced.
  ASSERT_TRUE(raycast(scene, c->screenPointToRay(glm::vec2(s)), hit));
  EXPECT_EQ(&hit.collider->gameObject(), box);
}

TEST_F(CameraTest, MainIsTheFirstQualifyingCameraAndIsSearchedAgainWhenItStopsQualifying) {
  EXPECT_EQ(Camera::main(scene), nullptr);
  Camera* side = camera("side", {}, {}, false);
  Camera* first = camera("first", {}, {});
  Camera* second = camera("second", {}, {});
  EXPECT_EQ(Camera::main(scene), first);
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(scene), second);
  first->setEnabled(true);
  EXPECT_EQ(Camera::main(scene), second) << "kept while it qualifies";
  second->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(scene), first);
  // second is still inactive and side is still unmarked, so there is no camera to fall back to.
  first->isMain = false;
  EXPECT_EQ(Camera::main(scene), nullptr);
  side->isMain = true;
  EXPECT_EQ(Camera::main(scene), side);
  scene.destroy(&side->gameObject());
  scene.flushDestroyed();
  EXPECT_EQ(Camera::main(scene), nullptr);

  Scene other;
  EXPECT_EQ(Camera::main(other), nullptr) << "never another scene's camera";
}

TEST_F(CameraTest, FieldsReadByTheirAuthoredNames) {
  Camera* c = camera("cam", {}, {});
  const TypeInfo* type = c->type();
  struct Case {
    const char* field;
    Json value;
  };
  const Case cases[] = {{"main", true}, {"fieldOfView", 60.0}, {"near", 0.3}, {"far", 1000.0},
                        {"cullingMask", -1}, {"clearFlags", "Skybox"}};
  for (const Case& k : cases) {
    const FieldInfo* f = type->findField(k.field);
    ASSERT_NE(f, nullptr) << k.field;
    Json out;
    f->type->read(f->address(type->ownerOf(f)->self(c)), out);
    // 0.3 stored as a float widens to a double about 1.2e-8 away from 0.3, so floats need a
    // tolerance; the flag, mask and enum name must match exactly.
    if (out.is_number_float()) {
      EXPECT_NEAR(out.get<double>(), k.value.get<double>(), 1e-6) << k.field;
    } else {
      EXPECT_EQ(out, k.value) << k.field;
    }
  }
}

}  // namespace
}  // namespace exhibit
