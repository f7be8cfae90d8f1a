#include "behaviour/learning/labels_manager.h"

#include <algorithm>
#include <utility>

#include "behaviour/common/instance.h"
#include "behaviour/learning/drag_and_assemble.h"
#include "behaviour/learning/random_questions.h"
#include "behaviour/learning/select_label.h"
#include "behaviour/view/object_orbit.h"
#include "behaviour/view/object_orbit_clamped.h"
#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/widgets/sprite.h"

namespace exhibit {

namespace {

const std::string kExplodeClip = "EXLOAD";
const std::string kDragDropClip = "drag and drop";

constexpr float kExplodedAngle = 0.0f;
constexpr float kDragDropAngle = 45.0f;
constexpr float kLocateAngle = 25.0f;

void setCollider(GameObject& object, bool enabled) {
  if (Collider* c = object.getComponent<Collider>()) c->setEnabled(enabled);
}

}  // namespace

LabelsManager* LabelsManager::Instance(Scene& scene) { return instanceOf(scene, instance); }

void LabelsManager::start() { startRoutine(gatherLabels()); }

Routine LabelsManager::gatherLabels() {
  co_await WaitSeconds{0.01f};
  Scene& s = scene();
  // Only labels on active objects are found: every label has to be active
  // at this moment to take part in the view switches.
  selectlabel.clear();
  for (SelectLabel* l : s.findAll<SelectLabel>()) selectlabel.emplace_back(l);
  selecthighlight.clear();
  for (SelectHighlight* h : s.findAll<SelectHighlight>()) selecthighlight.emplace_back(h);
  mtexthighlight.clear();
  for (TextHighlight* t : s.findAll<TextHighlight>()) mtexthighlight.emplace_back(t);
  for (const Ref<SelectLabel>& ref : selectlabel)
    if (SelectLabel* l = ref.get())
      if (Sprite* sprite = l->gameObject().getComponent<Sprite>()) sprite->setAlpha(1.0f);
  hideDescriptions();
  orbit = Ref<ObjectOrbitClamped>(s.findFirst<ObjectOrbitClamped>());
  orbit1 = Ref<ObjectOrbit>(s.findFirst<ObjectOrbit>());
  // A learner who comes back (a platform's suspended state) returns to the
  // view they left; a quiz left unfinished starts again.
  const std::string view = s.learning().takeResumeView();
  if (view == "process") Clickfunction(true);
  else if (view == "exploded") ClickExplode(true);
  else if (view == kLocateQuiz) Locatelable(true);
  else if (view == kAssembleQuiz) ClickDragDrop(true);
}

void LabelsManager::setLabelColliders(bool enabled) {
  for (size_t i = 0; i < selectlabel.size(); ++i)
    if (SelectLabel* l = selectlabel[i].get()) setCollider(l->gameObject(), enabled);
}

void LabelsManager::rewindExplode() {
  Animation* anim = Explode.get();
  if (!anim) return;
  if (AnimationState* st = anim->state(kExplodeClip)) {
    st->time = 0.0;
    st->speed = 1.0f;
  }
}

void LabelsManager::hideDescriptions() {
  for (size_t i = 0; i < mDescription.size(); ++i)
    if (Description* d = mDescription[i].get()) d->gameObject().setActive(false);
}

void LabelsManager::turnTo(float angle) {
  // The clamped controller applies its limits in its own late update; until
  // then the requested angle reads back as written.
  if (ObjectOrbitClamped* c = ObjectOrbitClamped::Instance(scene())) {
    c->cameraRotSide = angle;
    orbitvalstore = c->cameraRotSide;
  } else {
    orbitvalstore = angle;
  }
}

void LabelsManager::SetAngle(float angle) {
  if (ObjectOrbitClamped* c = ObjectOrbitClamped::Instance(scene())) c->cameraRotSide = angle;
}

void LabelsManager::ClickProcess(bool sbool) {
  scene().learning().viewEntered(sbool ? "labels" : "process");
  setLabelColliders(sbool);
  toggle = false;
  rewindExplode();
  setGroupActive(Labels, sbool);
  setGroupActive(Assemble, !sbool);
  setGroupActive(DragDrop, !sbool);
  setGroupActive(process, !sbool);
  setGroupActive(locate, !sbool);
  turnTo(value);
  hideDescriptions();
  hideGroup(Sucessmessage);
}

void LabelsManager::Clickfunction(bool sbool) {
  scene().learning().viewEntered(sbool ? "process" : "labels");
  setLabelColliders(!sbool);
  toggle = false;
  rewindExplode();
  setGroupActive(Labels, !sbool);
  setGroupActive(Assemble, !sbool);
  setGroupActive(DragDrop, !sbool);
  setGroupActive(locate, !sbool);
  setGroupActive(process, sbool);
  hideDescriptions();
  hideGroup(Sucessmessage);
  turnTo(value);
}

void LabelsManager::ClickExplode(bool sbool) {
  scene().learning().viewEntered("exploded");
  hideDescriptions();
  setGroupActive(Labels, sbool);
  setGroupActive(Assemble, !sbool);
  setGroupActive(process, sbool);
  setGroupActive(DragDrop, sbool);
  setGroupActive(locate, sbool);
  hideGroup(Sucessmessage);
  hideGroup(labelhighlight);

  Animation* anim = Explode.get();
  // Without the animation, or without its clip, there is nothing to play and
  // the exploded state stays as it is.
  AnimationState* st = anim ? anim->state(kExplodeClip) : nullptr;
  if (!st || st->playing) return;
  if (toggle) {
    st->speed = -1.0f;
    st->time = st->length();
    anim->Play(kExplodeClip);
    toggle = false;
  } else {
    st->time = 0.0;
    st->speed = 1.0f;
    anim->Play(kExplodeClip);
    turnTo(kExplodedAngle);
    toggle = true;
  }
}

void LabelsManager::ClickDragDrop(bool sbool) {
  mdragcount = 0;
  if (sbool) {
    scene().learning().viewEntered(kAssembleQuiz);
    scene().learning().quizStarted(kAssembleQuiz, DragAndAssemble::kDropsToSucceed);
  }
  setGroupActive(Labels, !sbool);
  setGroupActive(Assemble, !sbool);
  setGroupActive(process, !sbool);
  setGroupActive(locate, !sbool);
  setGroupActive(DragDrop, sbool);
  hideGroup(Sucessmessage);
  if (GameObject* o = DragDropAnim.get())
    if (Animation* anim = o->getComponent<Animation>()) anim->CrossFade(kDragDropClip);
  for (size_t i = 0; i < Dragobjects.size(); ++i) {
    GameObject* piece = Dragobjects[i].get();
    if (!piece) continue;
    piece->setActive(true);
    setCollider(*piece, true);
  }
  showGroup(Draghitobjects);
  hideGroup(appearobject);
  hideDescriptions();
  turnTo(kDragDropAngle);
}

void LabelsManager::Locatelable(bool sbool) {
  hideDescriptions();
  setGroupActive(Labels, !sbool);
  setGroupActive(Assemble, !sbool);
  setGroupActive(process, !sbool);
  setGroupActive(DragDrop, !sbool);
  setGroupActive(locate, sbool);
  hideGroup(Sucessmessage);
  hideGroup(Locatelables);
  // After the locate group is shown, so that its targets are found.
  mrandomcolliders.clear();
  for (RandomQuestions* q : scene().findAll<RandomQuestions>()) mrandomcolliders.emplace_back(q);
  mlocatecount = 0;
  locateScore = 0;
  locateMissed = false;
  locateComplete = false;
  turnTo(kLocateAngle);
  reshuffle();
  if (sbool) {
    scene().learning().viewEntered(kLocateQuiz);
    scene().learning().quizStarted(kLocateQuiz, quizLength());
  }
  GameObject* first = Locatelables.empty() ? nullptr : Locatelables[0].get();
  if (!first) return;
  first->setActive(true);
  for (size_t i = 0; i < mrandomcolliders.size(); ++i)
    if (RandomQuestions* q = mrandomcolliders[i].get()) q->mname = first->name;
}

std::string LabelsManager::questionId() const {
  const size_t i = static_cast<size_t>(mlocatecount < 0 ? 0 : mlocatecount);
  const GameObject* q = i < Locatelables.size() ? Locatelables[i].get() : nullptr;
  if (!q) return {};
  return q->id.empty() ? q->name : q->id;
}

int LabelsManager::quizLength() const {
  const int asked = questionCount < 1 ? 1 : questionCount;
  const int present = static_cast<int>(Locatelables.size());
  return asked < present ? asked : present;
}

void LabelsManager::reshuffle() {
  // Forward Fisher-Yates: element i swaps with one drawn from [i, n).
  const int n = static_cast<int>(Locatelables.size());
  for (int i = 0; i < n; ++i) {
    const int r = scene().random().range(i, n);
    std::swap(Locatelables[static_cast<size_t>(i)], Locatelables[static_cast<size_t>(r)]);
  }
}

void LabelsManager::describe(TypeBuilder<LabelsManager>& t) {
  using C = LabelsManager;
  t.name("KV_Data.LabelsManager").base<Component>()
      .field<&C::orbit>("orbit")
      .field<&C::orbit1>("orbit1")
      .staticField("instance", &C::instance)
      .field<&C::selectlabel>("selectlabel")
      .field<&C::selecthighlight>("selecthighlight")
      .field<&C::mrandomcolliders>("mrandomcolliders")
      .field<&C::mtexthighlight>("mtexthighlight")
      .field<&C::mDescription>("mDescription")
      .field<&C::mDescriptionBG>("mDescriptionBG")
      .field<&C::process>("process")
      .field<&C::Labels>("Labels")
      .field<&C::Assemble>("Assemble")
      .field<&C::mexplode>("mexplode")
      .field<&C::locate>("locate")
      .field<&C::Locatelables>("Locatelables")
      .field<&C::Explode>("Explode")
      .field<&C::DragDrop>("DragDrop")
      .field<&C::toggle>("toggle")
      .field<&C::Draghitobjects>("Draghitobjects")
      .field<&C::Dragobjects>("Dragobjects")
      .field<&C::appearobject>("appearobject")
      .field<&C::DragDropAnim>("DragDropAnim")
      .field<&C::currentPoint>("currentPoint")
      .field<&C::index>("index")
      .staticField("mlocatecount", &C::mlocatecount)
      .staticField("mdragcount", &C::mdragcount)
      .field<&C::checkanswers>("checkanswers")
      .field<&C::Sucessmessage>("Sucessmessage")
      .field<&C::labelhighlight>("labelhighlight")
      .field<&C::fullheartanim>("fullheartanim")
      .field<&C::orbitvalstore>("orbitvalstore")
      .field<&C::value>("value")
      .field<&C::questionCount>("questionCount")
      .field<&C::locateScore>("locateScore")
      .field<&C::locateMissed>("locateMissed")
      .field<&C::locateComplete>("locateComplete")
      .op<&C::ClickProcess>("ClickProcess")
      .op<&C::Clickfunction>("Clickfunction")
      .op<&C::ClickExplode>("ClickExplode")
      .op<&C::SetAngle>("SetAngle")
      .op<&C::ClickDragDrop>("ClickDragDrop")
      .op<&C::Locatelable>("Locatelable")
      .op<&C::reshuffle>("reshuffle");
}

}  // namespace exhibit
