#include "behaviour/learning/random_questions.h"

#include "behaviour/common/object_group.h"
#include "behaviour/learning/labels_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/widgets/interface_sound.h"

namespace exhibit {

namespace {

// Sets element `i` of a group, when the group has it.
void setElement(const ObjectGroup& group, size_t i, bool active) {
  if (i < group.size())
    if (GameObject* o = group[i].get()) o->setActive(active);
}

}  // namespace

void RandomQuestions::OnClick() {
  LabelsManager* m = LabelsManager::Instance(scene());
  scene().learning().answered(LabelsManager::kLocateQuiz, mname, gameObject().name, gameObject().name == mname);
  if (gameObject().name == mname) {
    if (m) {
      int& count = LabelsManager::mlocatecount;
      const long next = static_cast<long>(count) + 1;
      // The quiz goes on while a next question exists; with fewer question
      // objects than a full quiz, the last one present completes it.
      if (count <= kQuestions - 2 && next >= 0 && next < static_cast<long>(m->Locatelables.size())) {
        setElement(m->checkanswers, 0, true);
        setElement(m->checkanswers, 1, false);
        count += 1;
        hideGroup(m->Locatelables);
        if (GameObject* q = m->Locatelables[static_cast<size_t>(next)].get()) {
          q->setActive(true);
          scene().learning().questionShown(LabelsManager::kLocateQuiz, q->name);
          for (size_t i = 0; i < m->mrandomcolliders.size(); ++i)
            if (RandomQuestions* target = m->mrandomcolliders[i].get()) target->mname = q->name;
        }
      } else {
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
      setElement(m->checkanswers, 0, false);
      setElement(m->checkanswers, 1, true);
    }
    playInterfaceSound(scene(), audioClipNo, volume, pitch);
  }
  startRoutine(Corotine());
}

Routine RandomQuestions::Corotine() {
  co_await WaitSeconds{kClearDelay};
  if (LabelsManager* m = LabelsManager::Instance(scene())) {
    setElement(m->checkanswers, 0, false);
    setElement(m->checkanswers, 1, false);
  }
}

void RandomQuestions::describe(TypeBuilder<RandomQuestions>& t) {
  using C = RandomQuestions;
  t.name("KV_Data.RandomQuestions").base<Component>()
      .field<&C::mname>("mname")
      .field<&C::audioClipyes>("audioClipyes")
      .field<&C::audioClipNo>("audioClipNo")
      .field<&C::volume>("volume")
      .field<&C::pitch>("pitch")
      .op<&C::OnClick>("OnClick")
      .op<&C::Corotine>("Corotine");
}

}  // namespace exhibit
