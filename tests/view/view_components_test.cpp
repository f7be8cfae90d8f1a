/*
 * Checks the view controllers one behaviour at a time, on small scenes built in code or on
 * components constructed with no scene at all. The tests cover the shared instance lookup, the
 * defaults, the pointer ray of the zoom, the angles of the radial menu and the scale ratio of the
 * particles. Controllers keep static state that outlives a scene, so the fixture clears it after
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "behaviour/view/object_orbit.h"
#include "behaviour/view/particle_manage_all.h"
#include "behaviour/view/radial_menu.h"
#include "behaviour/view/zoom_script.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"

namespace exhibit {
namespace {

// googletest builds a new fixture for each test, so each one starts with an empty scene of its
// own.
struct ViewComponents : testing::Test {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  void TearDown() override {
    // TearDown runs before the scene member is destroyed, so the cached instances are dropped
    // while their scene still exists and the next test has to search afresh.
    ObjectOrbit::instance.reset();
    ZoomScript::instance.reset();
    ObjectOrbit::stoporbit = 0;
  }
  // Seen from z = -10 with no rotation, the origin lies straight ahead in the middle of the
  // screen. The main flag matters, because the pointer test below gives no camera to the zoom.
  Camera* addCamera() {
    GameObject* cam = scene->createObject("Main Camera");
    cam->transform().localPosition = {0, 0, -10};
    Camera* c = cam->addComponent<Camera>();
    c->isMain = true;
    return c;
  }
  void frame() { scene->frame(1.0f / 60); }
};

// The inactive object is created first on purpose: a search that ignored the active state would
// return its controllers. The same object is all that remains at the end, where the answer must be
// null.
TEST_F(ViewComponents, InstancesFindTheFirstActiveControllerAndSearchAgainWhenItIsDestroyed) {
  GameObject* hidden = scene->createObject("Hidden");
  hidden->addComponent<ObjectOrbit>();
  hidden->addComponent<ZoomScript>();
  hidden->setActive(false);
  GameObject* first = scene->createObject("First");
  ObjectOrbit* orbit1 = first->addComponent<ObjectOrbit>();
  ZoomScript* zoom1 = first->addComponent<ZoomScript>();
  GameObject* second = scene->createObject("Second");
  ObjectOrbit* orbit2 = second->addComponent<ObjectOrbit>();
  ZoomScript* zoom2 = second->addComponent<ZoomScript>();

  EXPECT_EQ(ObjectOrbit::Instance(*scene), orbit1);
  EXPECT_EQ(ZoomScript::Instance(*scene), zoom1);
  EXPECT_EQ(ObjectOrbit::instance.get(), orbit1);
  scene->destroy(first);
  // Destruction is completed here, before the next lookup, which must notice that the cached
  // controller is gone and find the second one.
  scene->flushDestroyed();
  EXPECT_EQ(ObjectOrbit::Instance(*scene), orbit2);
  EXPECT_EQ(ZoomScript::Instance(*scene), zoom2);
  scene->destroy(second);
  scene->flushDestroyed();
  EXPECT_EQ(ObjectOrbit::Instance(*scene), nullptr);
  EXPECT_EQ(ZoomScript::Instance(*scene), nullptr);
}

TEST_F(ViewComponents, ConstructionSetsOnlyTheNamedDefaults) {
  ObjectOrbit orbit;
  EXPECT_EQ(orbit.zoomingSpeed, 1.0f);
  EXPECT_FALSE(orbit.orbitPaused);
  EXPECT_FALSE(orbit.rotup);
  EXPECT_EQ(orbit.offset, glm::vec3(0.0f));
  ZoomScript zoom;
  EXPECT_EQ(zoom.zoomSpeed, 3.0f);
  EXPECT_EQ(zoom.minScale, glm::vec3(0.0f));
  RadialMenu menu;
  EXPECT_EQ(menu.speed, 2.0f);
  EXPECT_TRUE(menu.childButtons.empty());
  EXPECT_EQ(menu.buttondistance, 0);
}

// CursorOnMe looks along the whole ray: a collider in front does not hide
// the zoom's own, and only the collider on the zoom's object counts.
TEST_F(ViewComponents, CursorOnMeFindsTheOwnColliderAnywhereAlongThePointerRay) {
  addCamera();
  GameObject* front = scene->createObject("Front");
  front->transform().localPosition = {0, 0, -4};
  front->addComponent<BoxCollider>();
  GameObject* model = scene->createObject("Model");
  model->addComponent<BoxCollider>();
  ZoomScript* zoom = model->addComponent<ZoomScript>();
  GameObject* bare = scene->createObject("Bare");
  ZoomScript* noCollider = bare->addComponent<ZoomScript>();

  InputFeed& feed = scene->service<Input>()->feed();
  // The centre of the 1280 x 720 screen sends the ray along the z axis, through the front box at z
  // = -4 and then the model at z = 0.
  feed.pointer = {640, 360};
  feed.pointerGiven = true;
  frame();
  EXPECT_TRUE(zoom->CursorOnMe());
  // The bare object stands at the origin too, where the ray does meet the model's box, but that
  // collider belongs to another object.
  EXPECT_FALSE(noCollider->CursorOnMe());
  feed.pointer = {100, 100};
  feed.pointerGiven = true;
  frame();
  EXPECT_FALSE(zoom->CursorOnMe());
}

// The collider is in place, so the absent camera is the only thing that can be missing.
TEST_F(ViewComponents, CursorOnMeWithoutAMainCameraIsFalse) {
  GameObject* model = scene->createObject("Model");
  model->addComponent<BoxCollider>();
  EXPECT_FALSE(model->addComponent<ZoomScript>()->CursorOnMe());
}

// The integer angular step over n children, and the last child's angle.
TEST_F(ViewComponents, RadialMenuFansItsChildrenByWholeDegrees) {
  struct Case {
    int children;
    int lastAngle;
  };
  // The expected angles follow from dividing 90 by n - 1 in whole numbers. Five children give 90 /
  // 4 = 22, and four steps end at -88; eight give 90 / 7 = 12, and seven steps end at -84.
  const Case cases[] = {{1, 0}, {2, -90}, {3, -90}, {4, -90}, {5, -88}, {6, -90}, {7, -90}, {8, -84}};
  for (const Case& c : cases) {
    Scene s;
    // The distance and the children are filled in between beginLoading and finishLoading, so the
    // menu is complete before its first frame.
    s.beginLoading();
    GameObject* menuObject = s.createObject("Menu");
    menuObject->transform().localPosition = {500, 300, 0};
    RadialMenu* menu = menuObject->addComponent<RadialMenu>();
    menu->buttondistance = 100;
    for (int i = 0; i < c.children; ++i)
      menu->childButtons.push_back(Ref<UiButton>(s.createObject("Child")->addComponent<UiButton>()));
    s.finishLoading();
    s.frame(1.0f / 60);
    // Must be fatal: back() and front() below are undefined on an empty vector.
    ASSERT_EQ(menu->buttonGoalPos.size(), static_cast<size_t>(c.children));
    EXPECT_TRUE(menu->open);
    const float a = static_cast<float>(c.lastAngle) * 3.14159265f / 180.0f;
    const glm::vec2 last = menu->buttonGoalPos.back();
    // With the centre at (500, 300) and a radius of 100, a last angle of -90 gives (500, 400), and
    // -88 gives about (496.5, 399.9). The first child is at angle 0, hence (400, 300) for any
    // count.
    EXPECT_NEAR(last.x, 500 - std::cos(a) * 100, 1e-3) << c.children << " children";
    EXPECT_NEAR(last.y, 300 - std::sin(a) * 100, 1e-3) << c.children << " children";
    EXPECT_NEAR(menu->buttonGoalPos.front().x, 400, 1e-3);
    EXPECT_NEAR(menu->buttonGoalPos.front().y, 300, 1e-3);
  }
}

TEST_F(ViewComponents, ParticleCompareUsesTheTargetsXScaleAndRefusesIndexesItHasNoStartFor) {
  ParticleManageAll p;
  p.ParticleStartScale = {{1, 2, 3}};
  p.TargetStartScale = {{2, 2, 2}};
  // The target's x grew from 2 to 3, a ratio of 1.5, which scales the start (1, 2, 3) to (1.5, 3,
  // 4.5). The y and z of the target play no part.
  EXPECT_EQ(p.compare({3, 1, 1}, 0), glm::vec3(1.5f, 3.0f, 4.5f));
  // Index 1 is one past the single stored start and -1 lies before it; both get a neutral scale of
  // one.
  EXPECT_EQ(p.compare({3, 1, 1}, 1), glm::vec3(1.0f));
  EXPECT_EQ(p.compare({3, 1, 1}, -1), glm::vec3(1.0f));
  p.TargetStartScale = {{0, 2, 2}};
  EXPECT_EQ(p.compare({3, 1, 1}, 0), glm::vec3(1, 2, 3)) << "no ratio from a start x of 0";
}

}  // namespace
}  // namespace exhibit
