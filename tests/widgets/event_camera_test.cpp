/*
 * Checks how EventCamera turns touches and mouse buttons into press, release and click messages on
 * the objects under them. The fixture puts a camera and two boxes in a scene, and a small
 * component on each box writes the messages it receives to a journal. Tests feed input at the
 * screen point of a box, run frames and compare the journal, order included. Masks, UI on top,
 * objects that vanish between press and release, and several fingers are covered as variations of
 * this.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/widgets/event_camera.h"

namespace exhibit {
namespace {

// Takes the widget toolkit's tap messages.
class Tappable : public Component {
 public:
  // The engine creates the components, so they reach the journal through a static. It must point
  // to a live vector before any message arrives, because the handlers do not check it.
  static inline std::vector<std::string>* journal = nullptr;
  void OnPress(bool down) { journal->push_back(gameObject().name + (down ? ":press" : ":release")); }
  void OnClick() { journal->push_back(gameObject().name + ":click"); }
  // Both handlers are registered under their names, which lets a message sent by name reach them.
  static void describe(TypeBuilder<Tappable>& t) {
    t.name("test.Tappable").base<Component>().op<&Tappable::OnPress>("OnPress").op<&Tappable::OnClick>("OnClick");
  }
};

// A camera at the origin looking along +Z at two boxes, left and right of the
// screen centre (1280 x 720), one world unit wide at depth 10.
struct EventCameraTest : testing::Test {
  std::vector<std::string> journal;
  std::unique_ptr<Scene> scene;
  Camera* camera = nullptr;
  glm::vec2 left, right;

  void SetUp() override {
    // The registry is global to the process while SetUp runs for each test, so the type is added
    // only the first time.
    if (!TypeOf<Tappable>::info) Registry::global().add<Tappable>();
    Tappable::journal = &journal;
    scene = std::make_unique<Scene>();
    GameObject* cam = scene->createObject("camera");
    camera = cam->addComponent<Camera>();
    camera->isMain = true;
    cam->addComponent<EventCamera>();
    // The boxes come after the camera because box() uses it to project their positions.
    left = box("left", {-2, 0, 10});
    right = box("right", {2, 0, 10});
  }
  void TearDown() override {
    // The scene goes first, so no Tappable is left that could write through the cleared pointer.
    scene.reset();
    Tappable::journal = nullptr;
  }
  // Returns the screen point of the new box's centre, which the tests use as the place to touch.
  glm::vec2 box(const std::string& name, glm::vec3 at, int layer = 0) {
    GameObject* o = scene->createObject(name);
    o->layer = layer;
    o->transform().setPosition(at);
    o->addComponent<BoxCollider>();
    o->addComponent<Tappable>();
    return glm::vec2(camera->worldToScreen(at));
  }
  Input& input() { return *scene->service<Input>(); }
  // Runs one frame for the given phase of finger 0. After Ended or Canceled it also clears the
  // touch and runs an empty frame, so that the next Began is a new tap.
  void touch(TouchPhase phase, glm::vec2 at) {
    input().feed().touches = {Touch{0, phase, at, {}}};
    scene->frame(1.0f / 60);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
      input().feed().touches.clear();
      scene->frame(1.0f / 60);
    }
  }
  // Hands over the messages and leaves the journal empty, so each comparison sees just what came
  // since the last one.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }
};

using Journal = std::vector<std::string>;

// A click needs the press and the release on the same object. The release goes to the pressed box
// even when the pointer has left it, and a canceled touch releases without a click.
TEST_F(EventCameraTest, PressReleaseAndClick) {
  struct Case {
    const char* what;
    bool useButton;
    TouchPhase end;
    bool releaseOnRight;
    Journal expected;
  };
  const Case cases[] = {
      {"a tap clicks", false, TouchPhase::Ended, false, {"left:press", "left:release", "left:click"}},
      {"a click with button 0", true, TouchPhase::Ended, false, {"left:press", "left:release", "left:click"}},
      {"release elsewhere: no click", false, TouchPhase::Ended, true, {"left:press", "left:release"}},
      {"button released elsewhere", true, TouchPhase::Ended, true, {"left:press", "left:release"}},
      {"a canceled touch: no click", false, TouchPhase::Canceled, false, {"left:press", "left:release"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::vec2 end = c.releaseOnRight ? right : left;
    if (c.useButton) {
      input().feed().pointer = left;
      input().feed().pointerGiven = true;
      input().feed().buttons[0] = true;
      scene->frame(1.0f / 60);
      // The press must arrive in the frame of the button going down. The journal is not emptied
      // here, so the final comparison contains this entry as well.
      EXPECT_EQ(journal, Journal{"left:press"});
      input().feed().pointer = end;
      input().feed().buttons[0] = false;
      scene->frame(1.0f / 60);
    } else {
      touch(TouchPhase::Began, left);
      EXPECT_EQ(journal, Journal{"left:press"});
      touch(TouchPhase::Moved, end);
      touch(c.end, end);
    }
    EXPECT_EQ(take(), c.expected);
  }
}

TEST_F(EventCameraTest, MissesLayersTheCameraDoesNotSeeAndIgnoreRaycast) {
  const glm::vec2 hidden = box("hidden", {0, 2, 10}, 5);
  const glm::vec2 ignored = box("ignored", {0, -2, 10}, 2);
  // Clears bit 5 alone, so the box on layer 5 is hidden from the camera. The box on layer 2 is
  // still inside the mask and must be missed for its layer.
  camera->cullingMask.value = ~(1 << 5);
  for (glm::vec2 at : {hidden, ignored}) {
    touch(TouchPhase::Began, at);
    touch(TouchPhase::Ended, at);
  }
  EXPECT_EQ(take(), Journal{});
  // All bits set again: the same box now answers, which shows that the mask was what kept it
  // silent.
  camera->cullingMask.value = -1;
  touch(TouchPhase::Began, hidden);
  touch(TouchPhase::Ended, hidden);
  EXPECT_EQ(take(), (Journal{"hidden:press", "hidden:release", "hidden:click"}));
}

TEST_F(EventCameraTest, AUiElementUnderThePointerTakesThePress) {
  GameObject* panel = scene->createObject("panel");
  // UI positions are in screen pixels, so the panel is centred on the projected point of the left
  // box.
  panel->transform().setPosition({left.x, left.y, 0});
  panel->addComponent<UiRect>()->size = {50, 50};
  panel->addComponent<UiImage>();
  touch(TouchPhase::Began, left);
  touch(TouchPhase::Ended, left);
  EXPECT_EQ(take(), Journal{}) << "the UI covers the box";
  // The image stays visible but no longer catches the pointer, and the press reaches the box
  // behind it.
  panel->getComponent<UiImage>()->raycastTarget = false;
  touch(TouchPhase::Began, left);
  touch(TouchPhase::Ended, left);
  EXPECT_EQ(take(), (Journal{"left:press", "left:release", "left:click"}));
}

TEST_F(EventCameraTest, ADisabledEventCameraTakesNoPresses) {
  scene->findObject("camera")->getComponent<EventCamera>()->setEnabled(false);
  touch(TouchPhase::Began, left);
  touch(TouchPhase::Ended, left);
  EXPECT_EQ(take(), Journal{});
}

TEST_F(EventCameraTest, APressedObjectThatIsGoneOrHiddenAtTheReleaseGetsNothing) {
  touch(TouchPhase::Began, left);
  scene->destroy(scene->findObject("left"));
  // The object is really gone before the finger lifts, so the camera must not follow a stale
  // pointer to it.
  scene->flushDestroyed();
  touch(TouchPhase::Ended, left);
  EXPECT_EQ(take(), Journal{"left:press"}) << "destroyed before its release: no release, no click, no crash";

  touch(TouchPhase::Began, right);
  GameObject* r = scene->findObject("right");
  r->setActive(false);
  touch(TouchPhase::Ended, right);
  r->setActive(true);
  EXPECT_EQ(take(), Journal{"right:press"}) << "an inactive object receives no scene message";

  touch(TouchPhase::Began, right);
  touch(TouchPhase::Ended, right);
  EXPECT_EQ(take(), (Journal{"right:press", "right:release", "right:click"})) << "the next tap works";
}

TEST_F(EventCameraTest, APressOnNothingClicksNothingWhereverItEnds) {
  // This point lies well away from both boxes, which project to the middle height of the screen.
  // Sliding onto a box later does not count as pressing it.
  touch(TouchPhase::Began, {640, 650});
  touch(TouchPhase::Moved, left);
  touch(TouchPhase::Ended, left);
  EXPECT_EQ(take(), Journal{});
}

TEST_F(EventCameraTest, EachFingerPressesAndClicksItsOwnObject) {
  input().feed().touches = {Touch{0, TouchPhase::Began, left, {}}, Touch{1, TouchPhase::Began, right, {}}};
  scene->frame(1.0f / 60);
  // Finger 1 pressed the right box but lifts over the left one, while finger 0 still holds the
  // left. If presses were not kept per finger, this release could click the left box.
  input().feed().touches = {Touch{0, TouchPhase::Stationary, left, {}}, Touch{1, TouchPhase::Ended, left, {}}};
  scene->frame(1.0f / 60);
  input().feed().touches = {Touch{0, TouchPhase::Ended, left, {}}};
  scene->frame(1.0f / 60);
  input().feed().touches.clear();
  scene->frame(1.0f / 60);
  EXPECT_EQ(take(), (Journal{"left:press", "right:press", "right:release", "left:release", "left:click"}))
      << "finger 1 ended over the left box: its right box gets no click";
}

TEST_F(EventCameraTest, TheHitIsTheCollidersOwnObjectNotItsRigidBody) {
  GameObject* parent = scene->createObject("body");
  parent->addComponent<Rigidbody>();
  // The parent could take messages too, so a hit credited to the rigid body would show up in the
  // journal as body instead of left.
  parent->addComponent<Tappable>();
  scene->findObject("left")->setParent(parent);
  touch(TouchPhase::Began, left);
  touch(TouchPhase::Ended, left);
  EXPECT_EQ(take(), (Journal{"left:press", "left:release", "left:click"}));
}

}  // namespace
}  // namespace exhibit
