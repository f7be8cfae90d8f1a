#include <gtest/gtest.h>

#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_text.h"
#include "test_support/allocation_counter.h"
#include "ui/ui_fixture.h"

namespace exhibit::testing_support {
namespace {

using UiEvents = UiFixture;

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
    scene = std::make_unique<Scene>();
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
  touch(TouchPhase::Moved, {206, 200});
  EXPECT_EQ(take(), Events{}) << "6 px is below the 10 px threshold";
  touch(TouchPhase::Moved, {212, 200});
  EXPECT_EQ(take(), (Events{"a:BeginDrag", "a:Drag"}));
  EXPECT_TRUE(UiProbe::last.dragging);
  EXPECT_EQ(UiProbe::last.delta, glm::vec2(6, 0));
  touch(TouchPhase::Stationary, {212, 200});
  EXPECT_EQ(take(), Events{}) << "no drag event without movement";
  touch(TouchPhase::Moved, {600, 200});
  EXPECT_EQ(take(), (Events{"a:Exit", "b:Enter", "a:Drag"}));
  touch(TouchPhase::Ended, {600, 200});
  EXPECT_EQ(take(), (Events{"a:Up", "a:EndDrag", "b:Exit"}));
  EXPECT_EQ(UiProbe::last.position, glm::vec2(600, 200));
}

TEST_F(UiEvents, ADragOverItsOwnElementIsNoClick) {
  element("a", {200, 200}, {200, 40});
  touch(TouchPhase::Began, {150, 200});
  touch(TouchPhase::Moved, {250, 200});
  touch(TouchPhase::Ended, {250, 200});
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down", "a:BeginDrag", "a:Drag", "a:Up", "a:EndDrag", "a:Exit"}));
}

TEST_F(UiEvents, EventsBubbleToTheNearestHandler) {
  GameObject* panel = scene->createObject("panel");
  panel->addComponent<UiProbe>();
  element("icon", {200, 200}, {100, 40}, panel, false);
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(take(), (Events{"panel:Enter", "panel:Select", "panel:Down", "panel:Up", "panel:Click", "panel:Exit"}));

  // A child that handles only down and up keeps those; the rest go up to the panel.
  scene->findObject("icon")->addComponent<PressProbe>();
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(take(), (Events{"panel:Enter", "icon:Down", "icon:Up", "panel:Click", "panel:Exit"}))
      << "the panel stays selected";
}

TEST_F(UiEvents, ACallOnlyOperationIsNoHandler) {
  GameObject* panel = scene->createObject("panel");
  panel->addComponent<PressProbe>();
  GameObject* icon = element("icon", {200, 200}, {100, 40}, panel, false);
  auto* probe = icon->addComponent<CallOnlyProbe>();
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(take(), (Events{"icon:Down"})) << "the up goes to the pressed object alone, which does not take it";
  EXPECT_TRUE(scene->call(*probe, "OnPointerUp"));
  EXPECT_EQ(take(), (Events{"icon:Up"})) << "scene data still reaches it";
}

TEST_F(UiEvents, EnterAndExitSkipTheSharedParent) {
  GameObject* panel = scene->createObject("panel");
  panel->addComponent<UiProbe>();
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
  input().feed().wheel = 0;
  frame();
  EXPECT_EQ(take(), (Events{"a:Scroll"}));
  EXPECT_EQ(UiProbe::last.scrollDelta, glm::vec2(0, 2));
}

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
  button(true, {200, 200});
  button(false, {200, 200});
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down", "a:Up", "a:Click", "a:Exit"}));
  EXPECT_EQ(UiProbe::last.pointerId, -1);

  // A touch with button 0 held in the same frames (as emulation reports it)
  // is delivered once, as the touch.
  input().feed().buttons[0] = true;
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
  input().feed().touches = {Touch{0, TouchPhase::Began, {200, 200}, {}}, Touch{1, TouchPhase::Began, {600, 200}, {}}};
  frame();
  input().feed().touches = {Touch{0, TouchPhase::Stationary, {200, 200}, {}}, Touch{1, TouchPhase::Ended, {600, 200}, {}}};
  frame();
  input().feed().touches = {Touch{0, TouchPhase::Ended, {200, 200}, {}}};
  frame();
  EXPECT_EQ(take(), (Events{"a:Enter", "a:Select", "a:Down", "b:Enter", "a:Deselect", "b:Select", "b:Down", "b:Up",
                            "b:Click", "b:Exit", "a:Up", "a:Click", "a:Exit"}));
}

TEST_F(UiEvents, ATouchThatVanishesIsReleasedWithoutAClick) {
  element("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  take();
  input().feed().touches.clear();
  frame();
  EXPECT_EQ(take(), (Events{"a:Up", "a:Exit"}));
}

TEST_F(UiEvents, HoverFollowsTheMouseOnDesktopPlatforms) {
  SceneSettings desktop;
  desktop.platform = RuntimePlatform::WindowsPlayer;
  scene = std::make_unique<Scene>(desktop);
  element("a", {200, 200});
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
  for (int i = 0; i < 5; ++i) touch(TouchPhase::Moved, {40.0f + i * 30.0f, 200});
  UiProbe::journal = nullptr;  // the journal's strings would allocate
  long allocations = countDuring([&] {
    for (int i = 0; i < 60; ++i) {
      input().feed().touches[0].phase = TouchPhase::Moved;
      input().feed().touches[0].position = {200.0f + i * 10.0f, 200};
      frame();
    }
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace exhibit::testing_support
