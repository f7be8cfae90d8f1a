/*
 * Turns a tap on a part into an answer of the locate quiz. OnClick compares the tapped target with
 * the question name it holds, reports the answer to the learning record, then changes the score,
 * flags and question index kept on the shared LabelsManager. Every listed target holds its own
 * copy of the question name, so a right answer that shows a new question rewrites them all. Each
 * tap ends by starting a timed routine that clears the feedback, and the manager's answer serial
 * tells that routine whether a newer tap has come since.
 */
#include "behaviour/learning/random_questions.h"

#include <algorithm>

#include "behaviour/learning/labels_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_layout.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "engine/widgets/interface_sound.h"

namespace exhibit {

namespace {

// Sets element `i` of a group, when the group has it.
void setElement(const ObjectGroup& group, size_t i, bool active) {
  if (i < group.size())
    if (GameObject* o = group[i].get()) o->setActive(active);
}

// Hides what the last answer showed on the parts: highlights and explanations.
void hidePartFeedback(const LabelsManager& m) {
  // Goes through all targets, not just the tapped one, because a wrong tap lights the highlight of
  // other parts, namely those that answer the question.
  for (size_t i = 0; i < m.mrandomcolliders.size(); ++i)
    if (const RandomQuestions* t = m.mrandomcolliders[i].get()) {
      hideGroup(t->mhighlight);
      hideGroup(t->mwhy);
    }
}

}  // namespace

// The match is exact and case-sensitive: the object's own name first, then a linear search of the
// extra names.
bool RandomQuestions::answers(const std::string& name) const {
  if (gameObject().name == name) return true;
  return std::find(alsoAnswers.begin(), alsoAnswers.end(), name) != alsoAnswers.end();
}

void RandomQuestions::placeIndicators(const LabelsManager& m) {
  Camera* cam = Camera::main(scene());
  if (!cam) return;
  const glm::vec3 s = cam->worldToScreen(transform().position());
  if (s.z <= 0.0f) return;  // behind the camera: leave the indicators where they are
  // UI positions are the UI's reference pixels: the part's screen point and
  // the screen's corners go back through the UI scaler's map.
  const UiLayout* layout = scene().service<UiLayout>();
  glm::vec2 lo(0.0f), screen = glm::vec2(scene().settings().screen);
  glm::vec2 p = glm::vec2(s);
  if (layout) {
    p = layout->toReference(p);
    // Taking the minimum and maximum of the two mapped corners gives an ordered rectangle even
    // when the map turns an axis round.
    const glm::vec2 a = layout->toReference(glm::vec2(0.0f)), b = layout->toReference(screen);
    lo = glm::min(a, b);
    screen = glm::max(a, b);
  }
  // Only the first two elements are moved: element 0 is the right mark and element 1 the wrong
  // one. Further elements keep their place.
  for (size_t i = 0; i < m.checkanswers.size() && i < 2; ++i) {
    GameObject* o = m.checkanswers[i].get();
    if (!o) continue;
    glm::vec2 at = glm::vec2(p) + indicatorOffset;
    // Keep the whole indicator on the screen.
    if (const UiRect* r = o->getComponent<UiRect>()) {
      const glm::vec2 half = r->size * 0.5f;
      // The inner maximum keeps the upper bound from falling below the lower one, which clamp
      // requires. On a screen 80 wide with an indicator 100 wide, half is 50, so the bounds are 50
      // and max(50, 30) = 50 and the indicator sits at 50.
      at = glm::clamp(at, lo + half, glm::max(lo + half, screen - half));
    }
    o->transform().setPosition({at.x, at.y, 0.0f});
  }
}

void RandomQuestions::OnClick() {
  LabelsManager* m = LabelsManager::Instance(scene());
  if (m) {
    // Raised before the clear routine starts below, so the serial which that routine remembers is
    // this tap's own.
    m->answerSerial += 1;
    hidePartFeedback(*m);
    if (indicatorAtPart) placeIndicators(*m);
  }
  // Reported before anything moves on: further down the question index and `mname` change, and the
  // record would then name the next question.
  scene().learning().answered(LabelsManager::kLocateQuiz, m ? m->questionId() : mname, gameObject().name,
                              answers(mname));
  if (answers(mname)) {
    if (m) {
      int& count = LabelsManager::mlocatecount;
      const long next = static_cast<long>(count) + 1;
      // A point is given only for a right tap with no wrong one before it on the same question.
      // Wrong then right on one question adds nothing, and the cleared flag lets the next question
      // score again. Once the quiz is complete the score stays fixed.
      if (!m->locateComplete && !m->locateMissed) m->locateScore += 1;
      // `next` must lie inside both the quiz length and the question list. With a length of 12 but
      // 5 question objects, a right answer at index 4 gives next = 5, which fails the second test
      // and completes the quiz.
      m->locateMissed = false;
      // The quiz goes on while a next question exists; with fewer question
      // objects than a full quiz, the last one present completes it.
      if (next < m->quizLength() && next >= 0 && next < static_cast<long>(m->Locatelables.size())) {
        setElement(m->checkanswers, 0, true);
        setElement(m->checkanswers, 1, false);
        count += 1;
        hideGroup(m->Locatelables);
        if (GameObject* q = m->Locatelables[static_cast<size_t>(next)].get()) {
          q->setActive(true);
          scene().learning().questionShown(LabelsManager::kLocateQuiz, m->questionId());
          // After this loop the listed targets hold the new question's name, so code added below
          // must not test this tap with `answers(mname)` again.
          for (size_t i = 0; i < m->mrandomcolliders.size(); ++i)
            if (RandomQuestions* target = m->mrandomcolliders[i].get()) target->mname = q->name;
        }
      } else {
        // The index is left on the last question; this flag is what stops later taps from scoring
        // or counting as a miss.
        m->locateComplete = true;
        hideGroup(m->Locatelables);
        setElement(m->checkanswers, 0, false);
        setElement(m->checkanswers, 1, false);
        setElement(m->locate, 0, false);
        setElement(m->Sucessmessage, 0, true);
        scene().learning().quizCompleted(LabelsManager::kLocateQuiz);
      }
    }
    playInterfaceSound(scene(), audioClipyes, volume, pitch);
  } else {
    if (m) {
      if (!m->locateComplete) m->locateMissed = true;
      setElement(m->checkanswers, 0, false);
      setElement(m->checkanswers, 1, true);
      showGroup(mwhy);
      // The question has not changed on a wrong tap, so `mname` still names it. Several parts may
      // light up, since a target also counts through `alsoAnswers`.
      for (size_t i = 0; i < m->mrandomcolliders.size(); ++i)
        if (RandomQuestions* t = m->mrandomcolliders[i].get())
          if (t->answers(mname)) showGroup(t->mhighlight);
    }
    playInterfaceSound(scene(), audioClipNo, volume, pitch);
  }
  startRoutine(Corotine());
}

Routine RandomQuestions::Corotine() {
  const LabelsManager* at = LabelsManager::Instance(scene());
  // Read before the wait, to be compared with the serial after it. Take taps at 0 and 0.2 s with a
  // 0.3 s delay: without `untilNextAnswer` the first routine clears at 0.3, cutting the second
  // tap's feedback to 0.1 s; with it, the first routine leaves and the second clears at 0.5.
  const unsigned answer = at ? at->answerSerial : 0;
  co_await WaitSeconds{indicatorTime};
  if (LabelsManager* m = LabelsManager::Instance(scene())) {
    if (untilNextAnswer && m->answerSerial != answer) co_return;
    setElement(m->checkanswers, 0, false);
    setElement(m->checkanswers, 1, false);
    hidePartFeedback(*m);
  }
}

void RandomQuestions::describe(TypeBuilder<RandomQuestions>& t) {
  using C = RandomQuestions;
  t.name("KV_Data.RandomQuestions").base<Component>()
      .field<&C::mname>("mname")
          .about("name of the question object currently shown; written into every target by and by the right-answer step below")
      .field<&C::audioClipyes>("audioClipyes")
          .about("played on a right answer")
      .field<&C::audioClipNo>("audioClipNo")
          .about("played on a wrong answer")
      .field<&C::volume>("volume")
          .about("volume for both clips")
      .field<&C::pitch>("pitch")
          .about("pitch for both clips")
      .field<&C::alsoAnswers>("alsoAnswers")
          .about("names of other questions this target also answers")
      .field<&C::indicatorTime>("indicatorTime")
          .about("how long the right or wrong indicator stays after a tap")
      .field<&C::untilNextAnswer>("untilNextAnswer")
          .about("the indicator stays until the next answer instead")
      .field<&C::indicatorAtPart>("indicatorAtPart")
          .about("the indicators move to the tapped part's screen point")
      .field<&C::indicatorOffset>("indicatorOffset")
          .about("screen pixels added to that point (kept on the screen)")
      .field<&C::mhighlight>("mhighlight")
          .about("indicator shown while translate mode is on")
      .field<&C::mwhy>("mwhy")
          .about("the object that explains why a wrong tap was wrong: what the tapped part is")
      .op<&C::OnClick>("OnClick")
      .op<&C::Corotine>("Corotine");
}

}  // namespace exhibit
