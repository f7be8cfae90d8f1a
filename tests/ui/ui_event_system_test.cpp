/*
 * Feeds made-up touches, buttons, wheel and fire input into a scene and checks which objects
 * receive which UI events, and in what order. Each step writes to the input feed and runs a frame.
 * The event system then finds the object under the pointer and calls its handlers, and the probes
 * write "object:Event" strings into a journal. take() empties that journal, so an expectation
 * covers just the events since the last take(), and an extra, lost or reordered event fails it.
 * Later tests repeat this for 3D colliders and check that steady frames make no allocations.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_text.h"
#include "test_support/allocation_counter.h"
#include "ui/ui_fixture.h"

namespace exhibit::testing_support {
namespace {

using UiEvents = UiFixture;

// Began and Ended arrive in separate frames because touch() runs one frame per call. The extra
// frame at the end has no touches and must stay silent, which shows that the release leaves
// nothing pending.
TEST_F(UiEvents, TapDeliversEnterSelectDownUpClickExit) {
  element("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down"}));
  EXPECT_EQ(UiProbe::last.pointerId, 0);
  EXPECT_EQ(UiProbe::last.pressPosition, glm::vec2(200, 200));
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(take(), (Events{"a:Up", "a:Click", "a:Exit"}));
  frame();
  EXPECT_EQ(take(), Events{});
}

// The release splits by role: Up and EndDrag go to "a", where the press began, while Exit goes to
// "b", which is under the pointer by then.
TEST_F(UiEvents, ReleaseAwayFromThePressedElementGivesNoClick) {
  element("a", {200, 200});
  element("b", {600, 200});
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Moved, {600, 200});
  // "a" has drag handlers, so this move is also a drag of "a".
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down", "a:Exit", "b:Enter", "a:BeginDrag", "a:Drag"}));
  touch(TouchPhase::Ended, {600, 200});
  EXPECT_EQ(take(), (Events{"a:Up", "a:EndDrag", "b:Exit"}));
}

TEST_F(UiEvents, ReleaseOverAnotherElementWithoutDraggingGivesNoClick) {
  // PressProbe has no drag, enter or select handlers, so the same 400 px move as in the test above
  // leaves only Down and Up in the journal.
  element("a", {200, 200}, {100, 40}, nullptr, false)->addComponent<PressProbe>();
  element("b", {600, 200}, {100, 40}, nullptr, false)->addComponent<PressProbe>();
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Moved, {600, 200});
  touch(TouchPhase::Ended, {600, 200});
  EXPECT_EQ(take(), (Events{"a:Down", "a:Up"})) << "up goes to the pressed element, wherever the release is";
}

TEST_F(UiEvents, TopmostRaycastTargetWins) {
  struct Case {
    const char* what;
    bool raycastTarget, imageEnabled, active, asText;
    const char* receiver;
  };
  const Case cases[] = {
      {"later in scene order is on top", true, true, true, false, "top"},
      {"a text is a target too", true, true, true, true, "top"},
      {"no raycast target passes through", false, true, true, false, "bottom"},
      {"a disabled image passes through", true, false, true, false, "bottom"},
      {"an inactive element passes through", true, true, false, false, "bottom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own scene. The object names repeat, and a selection left from the
    // previous tap would remove the Select event expected below.
    scene = std::make_unique<Scene>();
    // "bottom" covers 200 to 400 on both axes and "top" covers 275 to 325, so the tested point
    // (310, 290) lies inside both and only the flags of the case decide who receives.
    element("bottom", {300, 300}, {200, 200});
    GameObject* top = scene->createObject("top");
    top->transform().setPosition({300, 300, 0});
    top->addComponent<UiRect>()->size = {50, 50};
    top->addComponent<UiProbe>();
    if (c.asText) {
      top->addComponent<UiText>()->raycastTarget = c.raycastTarget;
    } else {
      auto* image = top->addComponent<UiImage>();
      image->raycastTarget = c.raycastTarget;
      image->setEnabled(c.imageEnabled);
    }
    top->setActive(c.active);
    // The direct query and the delivered events are checked against the same receiver, so the two
    // cannot drift apart unnoticed.
    EXPECT_EQ(scene->service<UiEventSystem>()->elementAt(*scene, {310, 290}), scene->findObject(c.receiver));
    touch(TouchPhase::Began, {310, 290});
    touch(TouchPhase::Ended, {310, 290});
    const std::string who = c.receiver;
    EXPECT_EQ(take(), (Events{who + ":Enter", who + ":Select", who + ":Down", who + ":Up", who + ":Click", who + ":Exit"}));
  }
}

TEST_F(UiEvents, DragBeginsPastTheThresholdAndEndsAtItsOrigin) {
  element("a", {200, 200});
  element("b", {600, 200});
  touch(TouchPhase::Began, {200, 200});
  take();
  // The threshold counts from the press position. At 206 the pointer is 6 px away and nothing
  // starts; at 212 it is 12 px away and the drag starts, although that last step was again only 6
  // px.
  touch(TouchPhase::Moved, {206, 200});
  EXPECT_EQ(take(), Events{}) << "6 px is below the 10 px threshold";
  touch(TouchPhase::Moved, {212, 200});
  EXPECT_EQ(take(), (Events{"a:BeginDrag", "a:Drag"}));
  EXPECT_TRUE(UiProbe::last.dragging);
  // The delta is the movement since the previous frame, 212 - 206 = 6, not the 12 px since the
  // press.
  EXPECT_EQ(UiProbe::last.delta, glm::vec2(6, 0));
  touch(TouchPhase::Stationary, {212, 200});
  EXPECT_EQ(take(), Events{}) << "no drag event without movement";
  // Hover changes are delivered before the drag event of the same frame, and the drag stays with
  // "a" while "b" is entered.
  touch(TouchPhase::Moved, {600, 200});
  EXPECT_EQ(take(), (Events{"a:Exit", "b:Enter", "a:Drag"}));
  touch(TouchPhase::Ended, {600, 200});
  EXPECT_EQ(take(), (Events{"a:Up", "a:EndDrag", "b:Exit"}));
  EXPECT_EQ(UiProbe::last.position, glm::vec2(600, 200));
}

TEST_F(UiEvents, ADragOverItsOwnElementIsNoClick) {
  // The element is 200 px wide and covers x from 100 to 300, so both 150 and 250 are on it. The
  // 100 px move alone turns the press into a drag and drops the click.
  element("a", {200, 200}, {200, 40});
  touch(TouchPhase::Began, {150, 200});
  touch(TouchPhase::Moved, {250, 200});
  touch(TouchPhase::Ended, {250, 200});
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down", "a:BeginDrag", "a:Drag", "a:Up", "a:EndDrag", "a:Exit"}));
}

TEST_F(UiEvents, EventsBubbleToTheNearestHandler) {
  GameObject* panel = scene->createObject("panel");
  panel->addComponent<UiProbe>();
  // The icon has an image but no probe, so it is what the pointer hits while having no handlers.
  // The panel has no rect or image and can receive events only through its child.
  element("icon", {200, 200}, {100, 40}, panel, false);
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(take(), (Events{"panel:Enter", "panel:Select", "panel:Down", "panel:Up", "panel:Click", "panel:Exit"}));

  // A child that handles only down and up keeps those; the rest go up to the panel.
  scene->findObject("icon")->addComponent<PressProbe>();
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  // The click still reaches the panel although the icon took the down, so the two receivers are
  // looked up separately. Select is absent because the first tap already selected the panel.
  EXPECT_EQ(take(), (Events{"panel:Enter", "icon:Down", "icon:Up", "panel:Click", "panel:Exit"}))
      << "the panel stays selected";
}

// The panel's PressProbe could take an up, but the press belongs to the icon, so the up must not
// climb to the panel when the icon does not handle it.
TEST_F(UiEvents, ACallOnlyOperationIsNoHandler) {
  GameObject* panel = scene->createObject("panel");
  panel->addComponent<PressProbe>();
  GameObject* icon = element("icon", {200, 200}, {100, 40}, panel, false);
  auto* probe = icon->addComponent<CallOnlyProbe>();
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(take(), (Events{"icon:Down"})) << "the up goes to the pressed object alone, which does not take it";
  // A call by name ignores the call-only mark that keeps the pointer event away, so the operation
  // itself still works.
  EXPECT_TRUE(scene->call(*probe, "OnPointerUp"));
  EXPECT_EQ(take(), (Events{"icon:Up"})) << "scene data still reaches it";
}

TEST_F(UiEvents, EnterAndExitSkipTheSharedParent) {
  GameObject* panel = scene->createObject("panel");
  panel->addComponent<UiProbe>();
  // "left" covers x from 150 to 250 and "right" from 250 to 350, so the move from 180 to 320
  // changes the child but stays within the panel. The panel must therefore get no Exit or Enter
  // until the touch ends.
  element("left", {200, 200}, {100, 40}, panel);
  element("right", {300, 200}, {100, 40}, panel);
  touch(TouchPhase::Began, {180, 200});
  take();
  touch(TouchPhase::Moved, {320, 200});
  EXPECT_EQ(take(), (Events{"left:Exit", "right:Enter", "left:BeginDrag", "left:Drag"}));
  touch(TouchPhase::Ended, {320, 200});
  EXPECT_EQ(take(), (Events{"left:Up", "left:EndDrag", "right:Exit", "panel:Exit"}));
}

TEST_F(UiEvents, ScrollGoesToTheElementUnderThePointer) {
  element("a", {200, 200});
  input().feed().pointer = {200, 200};
  input().feed().pointerGiven = true;
  input().feed().wheel = 2;
  frame();
  // The wheel value is set back by hand, and the second frame checks that one wheel step gives a
  // single Scroll.
  input().feed().wheel = 0;
  frame();
  EXPECT_EQ(take(), (Events{"a:Scroll"}));
  EXPECT_EQ(UiProbe::last.scrollDelta, glm::vec2(0, 2));
}

// Selection outlasts the release and changes only on a press. The old element is deselected before
// the new one is selected, and both come after Enter and before Down.
TEST_F(UiEvents, SelectionFollowsThePressAndSubmitGoesToTheSelection) {
  element("a", {200, 200});
  element("b", {600, 200});
  auto tap = [&](glm::vec2 at) {
    touch(TouchPhase::Began, at);
    touch(TouchPhase::Ended, at);
  };
  tap({200, 200});
  EXPECT_EQ(scene->service<UiEventSystem>()->selected(), scene->findObject("a"));
  take();
  tap({600, 200});
  EXPECT_EQ(take(), (Events{"b:Enter", "a:Deselect", "b:Select", "b:Down", "b:Up", "b:Click", "b:Exit"}));
  // Submit needs no pointer position. Holding the input for one frame and releasing it in the next
  // gives one event for the pair.
  input().feed().fire1 = true;
  frame();
  input().feed().fire1 = false;
  frame();
  EXPECT_EQ(take(), (Events{"b:Submit"}));
  tap({900, 500});
  EXPECT_EQ(take(), (Events{"b:Deselect"})) << "a press on nothing clears the selection";
  EXPECT_EQ(scene->service<UiEventSystem>()->selected(), nullptr);
}

TEST_F(UiEvents, PointerButtonClickAndNoDoubleDeliveryFromEmulation) {
  element("a", {200, 200});
  // The pointer button reports id -1, which keeps it apart from touches, whose ids in these tests
  // start at 0.
  button(true, {200, 200});
  button(false, {200, 200});
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down", "a:Up", "a:Click", "a:Exit"}));
  EXPECT_EQ(UiProbe::last.pointerId, -1);

  // A touch with button 0 held in the same frames (as emulation reports it)
  // is delivered once, as the touch.
  input().feed().buttons[0] = true;
  // The button and pointer are set before touch() runs its frame, so both kinds of input are seen
  // together. The closing frame would reveal a late release from the button. No Select is
  // expected, as "a" is still selected from the first click.
  input().feed().pointer = {200, 200};
  touch(TouchPhase::Began, {200, 200});
  input().feed().buttons[0] = false;
  touch(TouchPhase::Ended, {200, 200});
  frame();
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Down", "a:Up", "a:Click", "a:Exit"}));
}

TEST_F(UiEvents, TwoTouchesAreTwoPointers) {
  element("a", {200, 200});
  element("b", {600, 200});
  // The touches are written directly because touch() replaces the whole list with a single one.
  input().feed().touches = {Touch{0, TouchPhase::Began, {200, 200}, {}}, Touch{1, TouchPhase::Began, {600, 200}, {}}};
  frame();
  input().feed().touches = {Touch{0, TouchPhase::Stationary, {200, 200}, {}}, Touch{1, TouchPhase::Ended, {600, 200}, {}}};
  frame();
  input().feed().touches = {Touch{0, TouchPhase::Ended, {200, 200}, {}}};
  frame();
  // Press and hover are kept per pointer, but the selection is shared. The second touch deselects
  // "a", yet "a" still gets its click when the first touch ends.
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down", "b:Enter", "a:Deselect", "b:Select", "b:Down", "b:Up",
                            "b:Click", "b:Exit", "a:Up", "a:Click", "a:Exit"}));
}

TEST_F(UiEvents, ATouchThatVanishesIsReleasedWithoutAClick) {
  element("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  take();
  // The touch disappears without an Ended phase. The element still gets Up, so it cannot stay
  // pressed, but no Click, even though the pointer never left it.
  input().feed().touches.clear();
  frame();
  EXPECT_EQ(take(), (Events{"a:Up", "a:Exit"}));
}

TEST_F(UiEvents, HoverFollowsTheMouseOnDesktopPlatforms) {
  SceneSettings desktop;
  desktop.platform = RuntimePlatform::WindowsPlayer;
  scene = std::make_unique<Scene>(desktop);
  element("a", {200, 200});
  // With no button held, the pointer position alone produces Enter here. The click that follows
  // has no Exit, since the mouse still rests on the element; Exit comes only when it moves to x =
  // 700.
  button(false, {200, 200});
  EXPECT_EQ(take(), (Events{"a:Enter"}));
  button(true, {200, 200});
  button(false, {200, 200});
  EXPECT_EQ(take(), (Events{"a:Select", "a:Down", "a:Up", "a:Click"}));
  button(false, {700, 200});
  EXPECT_EQ(take(), (Events{"a:Exit"}));
}

TEST_F(UiEvents, SteadyFramesAllocateNothing) {
  for (int i = 0; i < 20; ++i) element("e" + std::to_string(i), {40.0f + i * 60.0f, 200});
  touch(TouchPhase::Began, {40, 200});
  // These moves start the drag before counting begins, so one-time allocations made on the way
  // there are not counted.
  for (int i = 0; i < 5; ++i) touch(TouchPhase::Moved, {40.0f + i * 30.0f, 200});
  UiProbe::journal = nullptr;  // the journal's strings would allocate
  long allocations = countDuring([&] {
    for (int i = 0; i < 60; ++i) {
      // The touch is changed in place, which works because touch() leaves a Moved touch in the
      // feed. The position runs from 200 to 790 and crosses many elements, so hover changes are
      // measured as well as drags.
      input().feed().touches[0].phase = TouchPhase::Moved;
      input().feed().touches[0].position = {200.0f + i * 10.0f, 200};
      frame();
    }
  });
  EXPECT_EQ(allocations, 0);
}

// When the object is destroyed it is hovered, pressed, dragged and selected at once, so each of
// those references must be dropped. The later tap on "b" shows that the pointer works normally
// again, including Select.
TEST_F(UiEvents, APressedElementDestroyedBeforeTheReleaseGetsNothingMore) {
  element("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Moved, {230, 200});
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down", "a:BeginDrag", "a:Drag"}));
  scene->destroy(scene->findObject("a"));
  scene->flushDestroyed();
  touch(TouchPhase::Moved, {260, 200});
  touch(TouchPhase::Ended, {260, 200});
  EXPECT_EQ(take(), Events{}) << "no drag, up, click or end drag for a destroyed element, and no crash";
  EXPECT_EQ(scene->service<UiEventSystem>()->selected(), nullptr);
  element("b", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(take(), (Events{"b:Enter", "b:Select", "b:Down", "b:Up", "b:Click", "b:Exit"}));
}

// A camera with a physics raycaster lets 3D objects with colliders take the
// UI events, as a pointer-event forwarder on a model part needs.
struct UiEventsOn3dObjects : UiFixture {
  Camera* camera = nullptr;
  glm::vec2 boxAt{0.0f};
  void SetUp() override {
    // The base must run first, since it registers the probe types and creates the scene used
    // below.
    UiFixture::SetUp();
    GameObject* cam = scene->createObject("camera");
    camera = cam->addComponent<Camera>();
    camera->isMain = true;
    cam->addComponent<PhysicsRaycaster>();
    GameObject* box = scene->createObject("box");
    box->transform().setPosition({0, 0, 10});
    box->addComponent<BoxCollider>();
    box->addComponent<UiProbe>();
    // The press point is computed from the camera, so the tests do not depend on screen size or
    // field of view.
    boxAt = glm::vec2(camera->worldToScreen({0, 0, 10}));
  }
};

// The 300 px move leaves the box, so Exit comes before the drag starts and no second Exit follows
// the release. The second tap lacks Select because the box stayed selected.
TEST_F(UiEventsOn3dObjects, AColliderUnderThePointerTakesTheEvents) {
  touch(TouchPhase::Began, boxAt);
  touch(TouchPhase::Moved, boxAt + glm::vec2(300, 0));
  touch(TouchPhase::Ended, boxAt + glm::vec2(300, 0));
  EXPECT_EQ(take(), (Events{"box:Enter", "box:Select", "box:Down", "box:Exit", "box:BeginDrag", "box:Drag", "box:Up",
                            "box:EndDrag"}))
      << "the drag ends on the box, where it began";
  touch(TouchPhase::Began, boxAt);
  touch(TouchPhase::Ended, boxAt);
  EXPECT_EQ(take(), (Events{"box:Enter", "box:Down", "box:Up", "box:Click", "box:Exit"}));
  EXPECT_FALSE(scene->service<UiEventSystem>()->pointerOverUi(*scene, 0, boxAt)) << "a 3D hit is not UI";
}

TEST_F(UiEventsOn3dObjects, UiElementsInFrontWinAndTheRaycasterCanBeSwitchedOff) {
  struct Case {
    const char* what;
    bool panel, raycasterOn, colliderOn;
    const char* receiver;
  };
  const Case cases[] = {
      {"a UI element over the box takes the press", true, true, true, "panel"},
      {"a disabled raycaster makes no 3D hits", false, false, true, nullptr},
      {"a disabled collider is not met", false, true, false, nullptr},
      {"otherwise the box", false, true, true, "box"},
  };
  // The cases share one scene, so each round sets both switches again, and the panel is destroyed
  // at the end so that it does not cover the box in the next round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* panel = c.panel ? element("panel", boxAt, {50, 50}) : nullptr;
    scene->findObject("camera")->getComponent<PhysicsRaycaster>()->setEnabled(c.raycasterOn);
    scene->findObject("box")->getComponent<BoxCollider>()->setEnabled(c.colliderOn);
    touch(TouchPhase::Began, boxAt);
    touch(TouchPhase::Ended, boxAt);
    const std::vector<std::string> events = take();
    if (!c.receiver) {
      EXPECT_EQ(events, Events{});
    } else {
      // An assertion that stops the test is needed here, because front() on an empty vector is
      // undefined.
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events.front(), std::string(c.receiver) + ":Enter");
      // rfind with position 0 matches only at the start of the string, so this checks that no
      // other object received an event.
      for (const std::string& e : events) EXPECT_EQ(e.rfind(c.receiver, 0), 0u) << e;
    }
    if (panel) {
      scene->destroy(panel);
      scene->flushDestroyed();
    }
  }
}

TEST_F(UiEventsOn3dObjects, SteadyFramesOverA3dObjectAllocateNothing) {
  touch(TouchPhase::Began, boxAt);
  // The 20 px move passes the 10 px threshold, so the drag is already running when counting
  // starts.
  touch(TouchPhase::Moved, boxAt + glm::vec2(20, 0));
  UiProbe::journal = nullptr;  // the journal's strings would allocate
  long allocations = countDuring([&] {
    for (int i = 0; i < 60; ++i) {
      input().feed().touches[0].phase = TouchPhase::Moved;
      // The offset switches between +5 and -5, so the pointer moves 10 px from one counted frame
      // to the next instead of resting.
      input().feed().touches[0].position = boxAt + glm::vec2(i % 2 ? -5.0f : 5.0f, 0);
      frame();
    }
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace exhibit::testing_support
