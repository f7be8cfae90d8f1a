/*
 * Drives buttons, sliders, images and rects through code, touches and data writes, and checks
 * their stored values and the events they raise. callSink makes an authored event aimed at a Sink
 * component, and a test compares the values and clicks that the sink gathered. set goes through
 * the registered fields instead of the C++ members, so setters and after-set hooks run as they do
 * for data.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/authored_event.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "ui/ui_fixture.h"

namespace exhibit::testing_support {
namespace {

// Receives authored-event calls.
class Sink : public Component {
 public:
  std::vector<float> values;
  int clicks = 0;
  void Take(float v) { values.push_back(v); }
  void Clicked() { ++clicks; }
  static void describe(TypeBuilder<Sink>& t) {
    t.name("test.UiSink").base<Component>().op<&Sink::Take>("Take").op<&Sink::Clicked>("Clicked");
  }
};

// The smallest ValueIo: no scene references, errors collected.
struct PlainIo : ValueIo {
  std::vector<std::string> errors;
  // Null is enough here, because the fields written in these tests are plain numbers; one that
  // refers to an object or asset would need a real scene.
  Scene* scene() const override { return nullptr; }
  AssetStore* assets() const override { return nullptr; }
  GameObject* resolveObject(const std::string&) override { return nullptr; }
  void error(const std::string& message) override { errors.push_back(message); }
};

struct UiControls : UiFixture {
  Sink* sink = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    if (!TypeOf<Sink>::info) Registry::global().add<Sink>();
    sink = scene->createObject("sink")->addComponent<Sink>();
  }
  AuthoredEvent callSink(const char* op) {
    AuthoredEvent e;
    AuthoredCall c;
    c.target = &sink->gameObject();
    // Must be a name that Sink::describe registers. No argument is set, so for a slider the value
    // that Take receives comes from the event.
    c.op = op;
    e.calls.push_back(c);
    return e;
  }
  // Writes a field as a scenario `set` does: the value, then its after-set hook.
  template <class C>
  void set(C& component, const char* field, const Json& value) {
    const FieldInfo* f = component.type()->findField(field);
    ASSERT_NE(f, nullptr) << field;
    // A field may be declared by a base type, so the pointer is first converted to the type that
    // owns it; setter, address and hook work on that.
    void* self = component.type()->ownerOf(f)->self(&component);
    PlainIo io;
    if (f->set) ASSERT_TRUE(f->set(self, value, io));
    else ASSERT_TRUE(f->type->write(f->address(self), value, io));
    if (f->afterSet) f->afterSet(self);
  }
};

TEST_F(UiControls, ButtonClickInvokesItsEvent) {
  GameObject* b = element("button", {200, 200}, {100, 40}, nullptr, false);
  b->addComponent<UiButton>()->onClick = callSink("Clicked");
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(sink->clicks, 1);
  touch(TouchPhase::Began, {200, 200});
  // A click needs the release on the button too; (500, 500) is outside its rect of 100 by 40
  // around (200, 200).
  touch(TouchPhase::Ended, {500, 500});
  EXPECT_EQ(sink->clicks, 1) << "released elsewhere";
  b->getComponent<UiButton>()->setEnabled(false);
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(sink->clicks, 1) << "a disabled button does not click";
}

TEST_F(UiControls, SliderRaisesItsEventOnEveryChangeAndClamps) {
  auto* slider = scene->createObject("slider")->addComponent<UiSlider>();
  slider->min = 0;
  slider->max = 10;
  slider->onValueChanged = callSink("Take");
  slider->setValue(4);
  slider->setValue(4);
  slider->setValue(12);
  slider->setValue(-3);
  slider->setValue(NAN);
  // 4 comes once, although it is set twice; 12 is clamped to 10 and -3 to 0. NAN is dropped
  // without an event.
  EXPECT_EQ(sink->values, (std::vector<float>{4, 10, 0})) << "no event when the value stays";
  set(*slider, "value", 7.5);
  EXPECT_EQ(slider->value, 7.5f);
  set(*slider, "value", 99);
  EXPECT_EQ(slider->value, 10.0f);
  set(*slider, "max", 5);
  EXPECT_EQ(slider->value, 5.0f) << "a narrower range pulls the value in";
  EXPECT_EQ(sink->values, (std::vector<float>{4, 10, 0, 7.5f, 10, 5}));
}

TEST_F(UiControls, CodeListenersRunAfterTheAuthoredCallsWhileTheirOwnerLives) {
  auto* slider = scene->createObject("slider")->addComponent<UiSlider>();
  auto* button = scene->createObject("button")->addComponent<UiButton>();
  slider->onValueChanged = callSink("Take");
  button->onClick = callSink("Clicked");
  Sink* listener = scene->createObject("listener")->addComponent<Sink>();
  slider->addListener(*listener, [](Component& owner, float v) {
    auto& s = static_cast<Sink&>(owner);
    // The count so far is added, so the first call stores 0.5 * 100 + 0 = 50 and a surplus second
    // one would store 51.
    s.values.push_back(v * 100 + static_cast<float>(s.values.size()));
  });
  button->addListener(*listener, [](Component& owner) { ++static_cast<Sink&>(owner).clicks; });
  slider->setValue(0.5f);
  button->click();
  EXPECT_EQ(sink->values, std::vector<float>{0.5f});
  EXPECT_EQ(listener->values, std::vector<float>{50});
  EXPECT_EQ(sink->clicks, 1);
  EXPECT_EQ(listener->clicks, 1);
  scene->destroy(&listener->gameObject());
  scene->flushDestroyed();
  slider->setValue(0.25f);
  button->click();
  EXPECT_EQ(sink->values, (std::vector<float>{0.5f, 0.25f})) << "a destroyed listener is skipped";
}

TEST_F(UiControls, DraggingOverASliderSetsItsValueFromThePointer) {
  GameObject* o = element("slider", {200, 200}, {200, 20}, nullptr, false);  // x from 100 to 300
  auto* slider = o->addComponent<UiSlider>();
  slider->max = 2;
  slider->onValueChanged = callSink("Take");
  touch(TouchPhase::Began, {150, 200});
  // (150 - 100) / 200 of the range 0 to 2 is 0.5; at x 250 it is 1.5. At 400 the pointer has left
  // the rect, and the value stops at the maximum.
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
  touch(TouchPhase::Moved, {250, 200});
  EXPECT_FLOAT_EQ(slider->value, 1.5f);
  touch(TouchPhase::Moved, {400, 260});
  EXPECT_FLOAT_EQ(slider->value, 2.0f) << "the drag keeps the slider beyond its rect";
  touch(TouchPhase::Ended, {400, 260});
  EXPECT_EQ(sink->values, (std::vector<float>{0.5f, 1.5f, 2.0f}));
}

TEST_F(UiControls, FillAmountStaysWithinZeroAndOne) {
  struct Case {
    float written, stored;
  };
  const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
  auto* image = scene->createObject("ring")->addComponent<UiImage>();
  EXPECT_EQ(image->fillAmount(), 1.0f);
  for (const Case& c : cases) {
    image->setFillAmount(c.written);
    EXPECT_EQ(image->fillAmount(), c.stored) << "code wrote " << c.written;
    // JSON has no form for NaN or infinity, so those go through the code path alone.
    if (std::isfinite(c.written)) {
      // Moves the value away first, so that the check sees the data write and not the result of
      // the code write.
      image->setFillAmount(0.5f);
      set(*image, "fillAmount", c.written);
      EXPECT_EQ(image->fillAmount(), c.stored) << "data wrote " << c.written;
    }
  }
  PlainIo io;
  const FieldInfo* f = image->type()->findField("fillAmount");
  // Called directly, because the set helper demands success.
  EXPECT_FALSE(f->set(image, Json("full"), io));
  EXPECT_EQ(io.errors.size(), 1u);
}

TEST_F(UiControls, RectPivotChangeKeepsThePositionAndMovesTheRect) {
  struct Case {
    glm::vec2 pivot, min, max;
  };
  // With a size of 100 by 30 at (500, 300), min is the position minus pivot times size: a pivot of
  // (0.5, 0.5) gives (450, 285), and (1, 1) gives (400, 270).
  const Case cases[] = {
      {{0.5f, 0.5f}, {450, 285}, {550, 315}},
      {{0, 0}, {500, 300}, {600, 330}},
      {{1, 1}, {400, 270}, {500, 300}},
      {{0, 1}, {500, 270}, {600, 300}},
  };
  GameObject* o = scene->createObject("rect");
  o->transform().setPosition({500, 300, 0});
  auto* rect = o->addComponent<UiRect>();
  for (const Case& c : cases) {
    rect->pivot = c.pivot;
    const ScreenRect r = rect->screenRect();
    EXPECT_EQ(o->transform().position(), glm::vec3(500, 300, 0));
    EXPECT_EQ(r.min, c.min);
    EXPECT_EQ(r.max, c.max);
    EXPECT_EQ(rect->center(), (c.min + c.max) * 0.5f);
    EXPECT_TRUE(rect->contains(c.min));
    EXPECT_FALSE(rect->contains(c.max + glm::vec2(1, 0)));
  }
  o->transform().localScale = {2, 2, 1};
  // Doubled to 200 by 60 and growing from the pivot corner (500, 300), the rect ends at (700,
  // 360).
  rect->pivot = {0, 0};
  EXPECT_EQ(rect->screenRect().max, glm::vec2(700, 360)) << "the rect scales with the object";
}

}  // namespace
}  // namespace exhibit::testing_support
