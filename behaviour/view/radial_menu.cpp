#include "behaviour/view/radial_menu.h"
#include "engine/core/portable_math.h"

#include <cmath>
#include <string>

#include "behaviour/common/interpolation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace exhibit {

namespace {

constexpr float kStepWait = 0.01f;

GameObject* objectOf(const Ref<UiButton>& button) {
  UiButton* b = button.get();
  return b ? &b->gameObject() : nullptr;
}

void setButtonsActive(const ButtonList& buttons, bool active) {
  for (const Ref<UiButton>& button : buttons)
    if (GameObject* o = objectOf(button)) o->setActive(active);
}

// Moves the alpha of the object's UI image toward `goal` by `factor`. An
// object without an image has nothing to fade.
void fadeToward(GameObject& object, float goal, float factor) {
  if (UiImage* image = object.getComponent<UiImage>()) image->color.a = lerp(image->color.a, goal, factor);
}

// The goals of one toggle: fanned out over a quarter circle of radius
// `distance` around `centre` when opening, the centre itself when closing.
// The angular step is in whole degrees, so with 90 not a multiple of n - 1
// the last child falls short of straight up.
void fanGoals(std::vector<glm::vec2>& goals, size_t n, glm::vec2 centre, int distance, bool open) {
  if (goals.size() != n) goals.resize(n);
  const int count = static_cast<int>(n);
  const int step = count > 1 ? -90 / (count - 1) : 0;
  for (int i = 0; i < count; ++i) {
    if (open) {
      const float a = static_cast<float>(step * i) * (3.14159265f / 180.0f);
      goals[static_cast<size_t>(i)] = {centre.x - portableCos(a) * static_cast<float>(distance),
                                       centre.y - portableSin(a) * static_cast<float>(distance)};
    } else {
      goals[static_cast<size_t>(i)] = centre;
    }
  }
}

// Whether the animation takes another step: the counter against distance /
// speed, read afresh. A quotient that is not finite (speed 0) takes no step
// at all rather than stepping for ever without moving anything.
bool anotherStep(int done, int distance, float speed) {
  const float limit = static_cast<float>(distance) / speed;
  return std::isfinite(limit) && static_cast<float>(done) <= limit;
}

// One step of the children: alpha and world (x, y) toward their goals, z 0.
void stepChildren(const ButtonList& children, const std::vector<glm::vec2>& goals, bool open, float factor) {
  const size_t n = children.size() < goals.size() ? children.size() : goals.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = objectOf(children[i]);
    if (!o) continue;
    fadeToward(*o, open ? 1.0f : 0.0f, factor);
    Transform& tr = o->transform();
    const glm::vec3 p = tr.position();
    const glm::vec2 xy = lerp(glm::vec2(p.x, p.y), goals[i], factor);
    tr.setPosition({xy.x, xy.y, 0.0f});
  }
}

void stepBackgrounds(const ObjectGroup& backgrounds, bool open, float f) {
  for (const Ref<GameObject>& bg : backgrounds)
    if (GameObject* o = bg.get()) fadeToward(*o, open ? 1.0f : 0.0f, open ? f : 5.0f * f);
}

glm::vec2 worldXY(const Transform& t) {
  const glm::vec3 p = t.position();
  return {p.x, p.y};
}

const std::string& openLine() {
  static const std::string line = "open";
  return line;
}

}  // namespace

// ---- RadialMenu ----

void RadialMenu::start() {
  // Fresh arrays, as the start of every run has them: authored entries do
  // not survive (OpenMenu fills the goals; nothing fills buttonGoalPos1).
  buttonGoalPos.assign(childButtons.size(), glm::vec2(0.0f));
  buttonGoalPos1.assign(childButtonsExtra.size(), glm::vec2(0.0f));
  setButtonsActive(childButtons, false);
  OpenMenu();
}

void RadialMenu::OpenMenu() {
  open = !open;
  fanGoals(buttonGoalPos, childButtons.size(), worldXY(transform()), buttondistance, open);
  startRoutine(MoveButtons());
}

Routine RadialMenu::MoveButtons() {
  setButtonsActive(childButtons, true);
  showGroup(mBG);
  int done = 0;
  while (anotherStep(done, buttondistance, speed)) {
    co_await WaitSeconds{kStepWait};
    const float f = scene().time().deltaTime;
    stepChildren(childButtons, buttonGoalPos, open, speed * f);
    stepBackgrounds(mBG, open, f);
    // Every entry of the list logs while open, an empty one too: the line
    // needs no button. Only the fade needs one.
    for (const Ref<UiButton>& extra : childButtonsExtra) {
      if (open) scene().log().info(openLine());
      else if (GameObject* o = objectOf(extra)) fadeToward(*o, 0.0f, 5.0f * f);
    }
    ++done;
  }
  if (!open) {
    setButtonsActive(childButtons, false);
    for (const Ref<UiButton>& child : childButtons)
      if (GameObject* o = objectOf(child))
        if (UiRect* rect = o->getComponent<UiRect>()) rect->pivot = {0.5f, 0.5f};
  }
}

void RadialMenu::describe(TypeBuilder<RadialMenu>& t) {
  using C = RadialMenu;
  t.name("RadialMenu").base<Component>()
      .field<&C::childButtons>("childButtons")
          .about("the buttons that fan out")
      .field<&C::open>("open")
          .about("menu state; flipped by every `OpenMenu`")
      .field<&C::buttondistance>("buttondistance")
          .about("radius of the fan, in the world units of the UI (screen pixels for UI drawn over the screen); also sets the animation length")
      .field<&C::buttonGoalPos>("buttonGoalPos")
          .about("world (x, y) goal of each child, recomputed by `OpenMenu`")
      .field<&C::buttonGoalPos1>("buttonGoalPos1")
          .about("sized at start; nothing writes or reads its entries")
      .field<&C::speed>("speed")
          .about("animation rate (per second) and divisor of the step count; must be positive")
      .field<&C::runonce>("runonce")
          .about("scene-settable; not read")
      .field<&C::mBG>("mBG")
          .about("background images shown with the menu")
      .field<&C::childButtonsExtra>("childButtonsExtra")
          .about("extra buttons that fade out when the menu closes")
      .op<&C::OpenMenu>("OpenMenu")
      .op<&C::MoveButtons>("MoveButtons");
}

// ---- RadialSecond ----

void RadialSecond::start() {
  buttonGoalPos.assign(childButtons.size(), glm::vec2(0.0f));
  setButtonsActive(childButtons, false);
  OpenMenu();
}

void RadialSecond::OpenMenu() {
  open = !open;
  fanGoals(buttonGoalPos, childButtons.size(), worldXY(transform()), buttondistance, open);
  startRoutine(MoveButtons());
}

Routine RadialSecond::MoveButtons() {
  setButtonsActive(childButtons, true);
  showGroup(mBG);
  int done = 0;
  while (anotherStep(done, buttondistance, speed)) {
    co_await WaitSeconds{kStepWait};
    const float f = scene().time().deltaTime;
    stepChildren(childButtons, buttonGoalPos, open, speed * f);
    stepBackgrounds(mBG, open, f);
    ++done;
  }
  if (!open) setButtonsActive(childButtons, false);
}

void RadialSecond::describe(TypeBuilder<RadialSecond>& t) {
  using C = RadialSecond;
  t.name("RadialSecond").base<Component>()
      .field<&C::childButtons>("childButtons")
          .about("the buttons that fan out")
      .field<&C::childButtonsEXTRA>("childButtonsEXTRA")
          .about("extra buttons of the second menu (nothing reads them)")
      .field<&C::open>("open")
          .about("menu state; flipped by every `OpenMenu`")
      .field<&C::buttondistance>("buttondistance")
          .about("radius of the fan, in the world units of the UI (screen pixels for UI drawn over the screen); also sets the animation length")
      .field<&C::buttonGoalPos>("buttonGoalPos")
          .about("world (x, y) goal of each child, recomputed by `OpenMenu`")
      .field<&C::speed>("speed")
          .about("animation rate (per second) and divisor of the step count; must be positive")
      .field<&C::runonce>("runonce")
          .about("scene-settable; not read")
      .field<&C::mBG>("mBG")
          .about("background images shown with the menu")
      .op<&C::OpenMenu>("OpenMenu")
      .op<&C::MoveButtons>("MoveButtons");
}

}  // namespace exhibit
