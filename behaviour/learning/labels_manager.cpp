/*
 * Switches the exhibit between its views by turning groups of objects on and off, and sets up the
 * locate and drag-and-drop quizzes. A start-up routine collects the labels and then, for a
 * returning learner, enters the saved view through the same methods as the buttons before applying
 * the saved quiz place. Each view method reports the view, switches the groups and clears old
 * messages, and most also turn the orbit controller. Quiz progress lives in static counters that
 * the quiz methods zero and that other components, such as the draggable pieces, advance.
 */
#include "behaviour/learning/labels_manager.h"

#include <algorithm>
#include <utility>

#include "behaviour/common/collider_switch.h"
#include "behaviour/common/instance.h"
#include "behaviour/learning/drag_and_assemble.h"
#include "behaviour/learning/quiz_resume.h"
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

// Clips are looked up by this exact spelling. If it does not match the clip in the scene, state()
// finds nothing and ClickExplode() switches the groups without playing.
const std::string kExplodeClip = "EXLOAD";
const std::string kDragDropClip = "drag and drop";

// Side angles passed to turnTo() by the exploded view and the two quizzes. The labels and process
// views use the `value` field instead.
constexpr float kExplodedAngle = 0.0f;
constexpr float kDragDropAngle = 45.0f;
constexpr float kLocateAngle = 25.0f;

}  // namespace

LabelsManager* LabelsManager::Instance(Scene& scene) { return instanceOf(scene, instance); }

void LabelsManager::start() { startRoutine(gatherLabels()); }

Routine LabelsManager::gatherLabels() {
  // The lists are filled and the saved view is entered only after this wait, not inside start().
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
  // view they left, and to their place in its quiz when the state has it.
  const std::string view = s.learning().takeResumeView();
  const std::string place = s.learning().takeResume();
  QuizResume resume;
  std::string why;
  // An empty place is not parsed, so `why` stays empty and a learner without a saved quiz causes
  // no warning below.
  const bool parsed = !place.empty() && parseQuizResume(s, place, resume, why);
  if (parsed) applyResumeLanguage(s, resume);
  // The names quiz's view is not one a platform's state enters again.
  resume.names = false;
  // Taken out before a view is entered, because entering a quiz view calls quizStarted(). They are
  // handed back once the place has been applied, together with `resumed`, which stays empty if
  // nothing was parsed.
  std::vector<LearningRecord::QuizTake> held = s.learning().holdTakes();
  // These names must stay the same as those the view methods pass to viewEntered(). Another name,
  // or none, enters no view and leaves the scene as it was loaded.
  if (view == "process") Clickfunction(true);
  else if (view == "exploded") ClickExplode(true);
  else if (view == kLocateQuiz) Locatelable(true);
  else if (view == kAssembleQuiz) ClickDragDrop(true);
  std::string resumed;
  // Has to follow the view method: Locatelable() zeroes the count and score and shuffles the
  // questions, so progress set earlier would be lost.
  if (parsed) applyQuizResume(s, resume, resumed, why);
  s.learning().putBackTakes(std::move(held), resumed);
  if (!why.empty())
    s.log().warning("Saved quiz place not restored, the quiz starts afresh: " + why);
}

void LabelsManager::setLabelColliders(bool enabled) {
  for (size_t i = 0; i < selectlabel.size(); ++i)
    if (SelectLabel* l = selectlabel[i].get()) setColliderEnabled(l->gameObject(), enabled);
}

// Puts the clip back at its start without playing it. The speed is reset as well, since a run in
// reverse leaves it at -1. The callers clear `toggle` beside this call, so that the next
// ClickExplode() runs forward.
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
    // The angle is read back from the controller for `orbitvalstore`; with no controller in the
    // scene the requested angle is recorded all the same.
    c->cameraRotSide = angle;
    orbitvalstore = c->cameraRotSide;
  } else {
    orbitvalstore = angle;
  }
}

// Unlike turnTo(), leaves `orbitvalstore` alone, so that field keeps the angle of the last view
// switch.
void LabelsManager::SetAngle(float angle) {
  if (ObjectOrbitClamped* c = ObjectOrbitClamped::Instance(scene())) c->cameraRotSide = angle;
}

// With true, Labels is the only one of the five view groups left on; with false, it is the only
// one turned off. The label colliders follow the Labels group, so hidden labels cannot be hit.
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

// The counterpart of ClickProcess() with `process` as the group that true singles out. Here the
// label colliders take the opposite of the flag, because true hides the labels.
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

// `sbool` decides only which groups show. Whether the model comes apart or goes together depends
// on `toggle`, so repeated calls with the same flag alternate between the two.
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
  // A call made while the clip runs still switches the groups above, but leaves the clip and
  // `toggle` alone, so the flag keeps matching the run in progress.
  if (!st || st->playing) return;
  if (toggle) {
    // Reverse play has to begin at the end: a clip 2 seconds long starts at time 2 and runs down
    // to 0.
    st->speed = -1.0f;
    st->time = st->length();
    anim->Play(kExplodeClip);
    toggle = false;
  } else {
    // Both values are set again because an earlier reverse run leaves the speed at -1. Only this
    // direction turns the view; going back together keeps the current angle.
    st->time = 0.0;
    st->speed = 1.0f;
    anim->Play(kExplodeClip);
    turnTo(kExplodedAngle);
    toggle = true;
  }
}

// The flag selects the groups and whether a quiz is reported. The counter, the pieces, the drop
// targets and the angle are reset for either value.
void LabelsManager::ClickDragDrop(bool sbool) {
  mdragcount = 0;
  if (sbool) {
    scene().learning().viewEntered(kAssembleQuiz);
    // The length reported is the constant that MouseDrop() compares its count with, so the
    // announced length and the completion point stay equal.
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
    // A piece dropped right in an earlier round was left inactive by MouseDrop(), with its
    // collider off since MouseDown(). Both must be undone before it can be grabbed again.
    piece->setActive(true);
    setColliderEnabled(*piece, true);
  }
  showGroup(Draghitobjects);
  hideGroup(appearobject);
  hideDescriptions();
  turnTo(kDragDropAngle);
}

// Sets up a round of the locate quiz: all questions are hidden, the progress is cleared, the list
// is shuffled and its new first question is shown. The reset happens with false too, but only true
// reports a started quiz.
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
  // Must come before element 0 is read below, or each round would open with the question that was
  // already first.
  reshuffle();
  if (sbool) {
    scene().learning().viewEntered(kLocateQuiz);
    scene().learning().quizStarted(kLocateQuiz, quizLength());
  }
  GameObject* first = Locatelables.empty() ? nullptr : Locatelables[0].get();
  // Without a first question the targets keep the names they had.
  if (!first) return;
  first->setActive(true);
  // Every target gets the name of the question now shown, not a name of its own.
  for (size_t i = 0; i < mrandomcolliders.size(); ++i)
    if (RandomQuestions* q = mrandomcolliders[i].get()) q->mname = first->name;
}

// Identifies the current question by using the number of right answers as an index into the
// shuffled list: after 2 right answers it is the third element. A negative count is read as 0, and
// a count past the end, or an empty entry, gives an empty string. The object's name stands in when
// it has no id.
std::string LabelsManager::questionId() const {
  const size_t i = static_cast<size_t>(mlocatecount < 0 ? 0 : mlocatecount);
  const GameObject* q = i < Locatelables.size() ? Locatelables[i].get() : nullptr;
  if (!q) return {};
  return q->id().empty() ? q->name : q->id();
}

int LabelsManager::quizLength() const {
  const int asked = questionCount < 1 ? 1 : questionCount;
  const int present = static_cast<int>(Locatelables.size());
  // The quiz cannot be longer than the list: 5 asked of 8 present gives 5, 12 asked of 8 gives 8,
  // and an empty list gives 0.
  return asked < present ? asked : present;
}

// Works in place and leaves `mlocatecount` alone, so a call in the middle of a quiz changes which
// question the count points at.
void LabelsManager::reshuffle() {
  // Forward Fisher-Yates: element i swaps with one drawn from [i, n).
  const int n = static_cast<int>(Locatelables.size());
  for (int i = 0; i < n; ++i) {
    // Drawing from i upwards leaves settled elements untouched. With A, B, C and draws 2, 1, 2,
    // the first swap gives C, B, A and the other two swap an element with itself.
    const int r = scene().random().range(i, n);
    std::swap(Locatelables[static_cast<size_t>(i)], Locatelables[static_cast<size_t>(r)]);
  }
}

void LabelsManager::describe(TypeBuilder<LabelsManager>& t) {
  using C = LabelsManager;
  // `instance`, `mlocatecount` and `mdragcount` are registered with staticField because they
  // belong to the class: their values are shared by every manager, not held per object.
  t.name("KV_Data.LabelsManager").base<Component>()
      .field<&C::orbit>("orbit")
          .about("set by the start-up routine to the clamped orbit controller found in the scene; no behaviour reads it afterwards")
      .field<&C::orbit1>("orbit1")
          .about("set by the start-up routine to the free orbit controller found in the scene; no behaviour reads it afterwards")
      .staticField("instance", &C::instance)
          .about("singleton cache of `Instance`")
      .field<&C::selectlabel>("selectlabel")
          .about("every active part label in the scene; filled by the start-up routine")
      .field<&C::selecthighlight>("selecthighlight")
          .about("every active highlight button in the scene; filled by the start-up routine")
      .field<&C::mrandomcolliders>("mrandomcolliders")
          .about("the locate-quiz answer targets; filled when a locate quiz starts")
      .field<&C::mtexthighlight>("mtexthighlight")
          .about("every active text-highlight marker; filled by the start-up routine; not read afterwards")
      .field<&C::mDescription>("mDescription")
          .about("description panels, one per label, indexed by the label's `id`")
      .field<&C::mDescriptionBG>("mDescriptionBG")
          .about("element 0 is the description background that label selection shows")
      .field<&C::process>("process")
          .about("the process view")
      .field<&C::Labels>("Labels")
          .about("the labels view")
      .field<&C::Assemble>("Assemble")
          .about("the assembled model; every view switch shows it when called with false and hides it when called with true")
      .field<&C::mexplode>("mexplode")
          .about("scene data only; no behaviour reads it")
      .field<&C::locate>("locate")
          .about("the locate quiz; element 0 is hidden when the quiz is completed")
      .field<&C::Locatelables>("Locatelables")
          .about("(locate labels) the locate-quiz question objects, one per question")
      .field<&C::Explode>("Explode")
          .about("holds the exploded-view clip \"EXLOAD\"")
      .field<&C::DragDrop>("DragDrop")
          .about("the drag-and-drop quiz")
      .field<&C::toggle>("toggle")
          .about("exploded state: true after \"EXLOAD\" was started forward, false after it was started in reverse or rewound by a view switch")
      .field<&C::Draghitobjects>("Draghitobjects")
          .about("drop targets, shown when the drag-and-drop quiz starts")
      .field<&C::Dragobjects>("Dragobjects")
          .about("draggable pieces, shown with colliders on when the drag-and-drop quiz starts")
      .field<&C::appearobject>("appearobject")
          .about("objects hidden when the drag-and-drop quiz starts")
      .field<&C::DragDropAnim>("DragDropAnim")
          .about("holds the clip \"drag and drop\"")
      .field<&C::currentPoint>("currentPoint")
          .about("scene data only; no behaviour reads it")
      .field<&C::index>("index")
          .about("scene data only; no behaviour reads it")
      .staticField("mlocatecount", &C::mlocatecount)
          .about("(locate count) locate-quiz progress: right answers so far")
      .staticField("mdragcount", &C::mdragcount)
          .about("correct drops in the current drag exercise")
      .field<&C::checkanswers>("checkanswers")
          .about("element 0 is the right-answer indicator, element 1 the wrong-answer indicator")
      .field<&C::Sucessmessage>("Sucessmessage")
          .about("(success message) element 0 is the locate-quiz success message, element 1 the drag success message")
      .field<&C::labelhighlight>("labelhighlight")
          .about("one highlight object per label, indexed by the label's `id`; each carries an animation component with the clip \"Alphaanim\"")
      .field<&C::fullheartanim>("fullheartanim")
          .about("holds the clip \"Take 001\"")
      .field<&C::orbitvalstore>("orbitvalstore")
          .about("the side angle applied by the last view switch that set one")
      .field<&C::value>("value")
          .about("the side angle that `ClickProcess` and `Clickfunction` apply")
      .field<&C::questionCount>("questionCount")
          .about("how many of the questions one locate quiz asks (0: all of them)")
      .field<&C::locateScore>("locateScore")
          .about("questions answered right at the first tap in this quiz")
      .field<&C::locateMissed>("locateMissed")
          .about("a wrong tap was made on the current question")
      .field<&C::locateComplete>("locateComplete")
          .about("the locate quiz has been answered to its end")
      .op<&C::ClickProcess>("ClickProcess")
      .op<&C::Clickfunction>("Clickfunction")
      .op<&C::ClickExplode>("ClickExplode")
      .op<&C::SetAngle>("SetAngle")
      .op<&C::ClickDragDrop>("ClickDragDrop")
      .op<&C::Locatelable>("Locatelable")
      .op<&C::reshuffle>("reshuffle");
}

}  // namespace exhibit
