/*
 * Runs the cool-down rings of three mode buttons and the effect a click on one has on the others.
 * A click flips the button's coolingDown flag, and its update then moves the ring fills up or down
 * every frame through stepRings. The evaluation and learning buttons find each other through
 * Instance and stop each other's filling, while the menu button can stop both from its own update.
 * The evaluation and menu buttons also switch the orbit's shared orbitPaused flag, in opposite
 * senses.
 */
#include "behaviour/learning/mode_buttons.h"

#include <cmath>

#include "behaviour/common/instance.h"
#include "behaviour/view/object_orbit.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_image.h"

namespace exhibit {

namespace {

// One frame of a button's rings: the fill moves by one ring per `waitTime`
// seconds, up while cooling down and down otherwise; the image keeps it in
// 0..1. Filling rings of the panel buttons are shown as they fill.
void stepRings(const std::vector<Ref<UiImage>>& rings, bool filling, float waitTime, float deltaTime,
               bool showWhileFilling) {
  // A wait of no time (or not a number) fills or empties at once, rather
  // than reading 0 x infinity as "not a number", which the image stores as 0.
  // Any other wait, even a negative one, moves the fill by the plain rate.
  const bool instant = waitTime == 0.0f || std::isnan(waitTime);
  // With a waitTime of 30 the rate is 1/30, so a frame of 0.03 s moves the fill by 0.001, up or
  // down. For a wait of zero or not a number the quotient is no use, which is why the instant
  // branch below does not read it.
  const float rate = (filling ? 1.0f : -1.0f) / waitTime;
  for (size_t i = 0; i < rings.size(); ++i) {
    UiImage* ring = rings[i].get();
    if (!ring) continue;
    // Filling shows a ring that was hidden. Draining does not hide it again, so an emptied ring
    // can still be an active object with a fill of 0.
    if (filling && showWhileFilling) ring->gameObject().setActive(true);
    if (instant) ring->setFillAmount(filling ? 1.0f : 0.0f);
    else ring->setFillAmount(ring->fillAmount() + rate * deltaTime);
  }
}

// Empties and hides level images.
void clearLevels(const std::vector<Ref<UiImage>>& levels) {
  for (size_t i = 0; i < levels.size(); ++i) {
    UiImage* level = levels[i].get();
    if (!level) continue;
    // Emptied as well as hidden, so that a level shown again later starts from 0 and not from its
    // old fill.
    level->setFillAmount(0.0f);
    level->gameObject().setActive(false);
  }
}

void pauseOrbit(Scene& scene, bool paused) {
  if (ObjectOrbit* o = ObjectOrbit::Instance(scene)) o->orbitPaused = paused;
}

}  // namespace

ClickEvaluate* ClickEvaluate::Instance(Scene& scene) { return instanceOf(scene, instance); }

void ClickEvaluate::update() { stepRings(cooldown, coolingDown, waitTime, scene().time().deltaTime, true); }

void ClickEvaluate::click() {
  // With the default of true, the first click makes the rings drain and the second makes them
  // fill; a click while they fill reverses them at once. The learning button is set to drain
  // either way, so after a click at most one of the two fills.
  coolingDown = !coolingDown;
  if (ClickLearning* l = ClickLearning::Instance(scene())) l->coolingDown = false;
  clearLevels(learninglevels);
}

void ClickEvaluate::OnPointerDown(const PointerEventData&) { pauseOrbit(scene(), true); }
void ClickEvaluate::OnPointerUp(const PointerEventData&) { pauseOrbit(scene(), false); }

void ClickEvaluate::describe(TypeBuilder<ClickEvaluate>& t) {
  using C = ClickEvaluate;
  t.name("CilckEvaluate").base<Component>()
      .field<&C::items>("items")
          .about("the objects this mode button shows and hides")
      .field<&C::cooldown>("cooldown")
          .about("rings (UI images) that fill while the button cools down")
      .field<&C::learninglevels>("learninglevels")
          .about("the learning-level objects a click empties and hides")
      .field<&C::coolingDown>("coolingDown")
          .about("true while the button cools down and ignores clicks")
      .field<&C::waitTime>("waitTime")
          .about("how long the cool-down lasts").unit("seconds")
      .staticField("instance", &C::instance)
          .about("the button found by Instance")
      .op<&C::click>("click")
      .op<&C::OnPointerDown>("OnPointerDown")
      .op<&C::OnPointerUp>("OnPointerUp").callOnly();
}

ClickLearning* ClickLearning::Instance(Scene& scene) { return instanceOf(scene, instance); }

void ClickLearning::update() { stepRings(cooldown, coolingDown, waitTime, scene().time().deltaTime, true); }

void ClickLearning::click() {
  coolingDown = !coolingDown;
  clearLevels(evaluationlevel);
  if (ClickEvaluate* e = ClickEvaluate::Instance(scene())) e->coolingDown = false;
}

void ClickLearning::describe(TypeBuilder<ClickLearning>& t) {
  using C = ClickLearning;
  t.name("CilckLearning").base<Component>()
      .field<&C::items>("items")
          .about("the objects this mode button shows and hides")
      .field<&C::cooldown>("cooldown")
          .about("rings (UI images) that fill while the button cools down")
      .field<&C::evaluationlevel>("evaluationlevel")
          .about("the evaluation-level objects a click empties and hides")
      .field<&C::coolingDown>("coolingDown")
          .about("true while the button cools down and ignores clicks")
      .field<&C::waitTime>("waitTime")
          .about("how long the cool-down lasts").unit("seconds")
      .staticField("instance", &C::instance)
          .about("the button found by Instance")
      .op<&C::click>("click");
}

void ClickMenu::update() {
  stepRings(cooldown, coolingDown, waitTime, scene().time().deltaTime, false);
  // While the menu's own rings fill, the panel buttons keep whatever state their clicks gave them.
  if (coolingDown) return;
  // While the extra rings are not yet empty the panel buttons keep draining.
  for (size_t i = 0; i < cooldownExtra.size(); ++i) {
    UiImage* ring = cooldownExtra[i].get();
    // The exact comparison with 0 works because the image clamps the fill, so a draining ring ends
    // at 0 and not just near it. The extra rings are read here but not moved by this class.
    if (!ring || ring->fillAmount() == 0.0f) continue;
    ClickLearning* l = ClickLearning::Instance(scene());
    if (!l) continue;
    l->coolingDown = false;
    ClickEvaluate* e = ClickEvaluate::Instance(scene());
    if (!e) continue;
    e->coolingDown = false;
  }
}

void ClickMenu::click() { coolingDown = !coolingDown; }

// Press and release are the reverse of those in ClickEvaluate, so releasing the menu button leaves
// the orbit paused until something else clears the flag.
void ClickMenu::OnPointerDown(const PointerEventData&) { pauseOrbit(scene(), false); }
void ClickMenu::OnPointerUp(const PointerEventData&) { pauseOrbit(scene(), true); }

void ClickMenu::describe(TypeBuilder<ClickMenu>& t) {
  using C = ClickMenu;
  t.name("CilckMenu").base<Component>()
      .field<&C::items>("items")
          .about("the objects this mode button shows and hides")
      .field<&C::cooldown>("cooldown")
          .about("rings (UI images) that fill while the button cools down")
      .field<&C::cooldownExtra>("cooldownExtra")
          .about("further rings that fill during the cool-down")
      .field<&C::alphadown>("alphadown")
          .about("true while the menu fades out")
      .field<&C::coolingDown>("coolingDown")
          .about("true while the button cools down and ignores clicks")
      .field<&C::waitTime>("waitTime")
          .about("how long the cool-down lasts").unit("seconds")
      .op<&C::click>("click")
      .op<&C::OnPointerDown>("OnPointerDown")
      .op<&C::OnPointerUp>("OnPointerUp").callOnly();
}

}  // namespace exhibit
