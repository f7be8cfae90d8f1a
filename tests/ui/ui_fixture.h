/*
 * Gives each test a fresh scene, an empty journal that all three probe types write to, and helpers
 * that turn input into frames. The helpers change the scene's input feed and then run one frame,
 * so events are already in the journal when they return. SetUp must run before any helper, as they
 * all rely on the scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "ui/ui_probe.h"

namespace exhibit::testing_support {

// A code-built scene with UI elements and an input feed driven frame by frame.
struct UiFixture : testing::Test {
  std::vector<std::string> journal;
  std::unique_ptr<Scene> scene;

  void SetUp() override {
    // The registry is global and outlives a test, so each type is added only if no earlier test
    // has done so.
    if (!TypeOf<UiProbe>::info) Registry::global().add<UiProbe>();
    if (!TypeOf<PressProbe>::info) Registry::global().add<PressProbe>();
    if (!TypeOf<CallOnlyProbe>::info) Registry::global().add<CallOnlyProbe>();
    UiProbe::journal = &journal;
    PressProbe::journal = &journal;
    CallOnlyProbe::journal = &journal;
    // settings() is called here and not in a constructor, so an override in a derived fixture
    // takes effect.
    scene = std::make_unique<Scene>(settings());
  }
  void TearDown() override {
    // The scene goes first, while the journal pointers are still valid for anything its
    // destruction might record. The pointers are then cleared because the vector dies with the
    // fixture.
    scene.reset();
    UiProbe::journal = nullptr;
    PressProbe::journal = nullptr;
    CallOnlyProbe::journal = nullptr;
  }
  virtual SceneSettings settings() const { return {}; }

  // Looked up on each call, since some tests replace the scene and a kept reference would dangle.
  Input& input() { return *scene->service<Input>(); }

  // An element with a rect centred at `at` and an image that takes pointer events.
  GameObject* element(const std::string& name, glm::vec2 at, glm::vec2 size = {100, 40}, GameObject* parent = nullptr,
                      bool probe = true) {
    GameObject* o = scene->createObject(name, parent);
    o->transform().setPosition({at.x, at.y, 0.0f});
    o->addComponent<UiRect>()->size = size;
    o->addComponent<UiImage>();
    if (probe) o->addComponent<UiProbe>();
    return o;
  }

  void frame() { scene->frame(1.0f / 60); }
  void touch(TouchPhase phase, glm::vec2 at, int id = 0) {
    input().feed().touches = {Touch{id, phase, at, {0, 0}}};
    frame();
    // An ended touch is reported for one frame only. Other phases stay in the feed, so a later
    // frame() sees the same touch again.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
      input().feed().touches.clear();
    }
  }
  void button(bool held, glm::vec2 at, int which = 0) {
    // Touches are removed so that only the button acts. The button state and pointer stay set
    // until the next change.
    input().feed().touches.clear();
    input().feed().buttons[which] = held;
    input().feed().pointer = at;
    input().feed().pointerGiven = true;
    frame();
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    // The swap empties the journal but keeps the vector object in place, so the probes' pointers
    // to it stay valid.
    out.swap(journal);
    return out;
  }
};

using Events = std::vector<std::string>;

}  // namespace exhibit::testing_support
