#pragma once
#include <string>
#include <vector>

#include "behaviour/common/object_group.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Animation;
class Description;
class ObjectOrbit;
class ObjectOrbitClamped;
class RandomQuestions;
class Scene;
class SelectHighlight;
class SelectLabel;
class TextHighlight;

// KV_Data.LabelsManager: the learning module's central controller, one per
// scene. It holds the object groups the module's views are made of and
// switches between the views (labels, process, exploded model, locate quiz,
// drag-and-drop quiz), turning the model to each view's side angle through
// the clamped orbit controller. The other learning components reach it
// through Instance() and read its groups and its two quiz counters.
class LabelsManager : public Component {
 public:
  Ref<ObjectOrbitClamped> orbit;
  Ref<ObjectOrbit> orbit1;
  static inline Ref<LabelsManager> instance;
  std::vector<Ref<SelectLabel>> selectlabel;
  std::vector<Ref<SelectHighlight>> selecthighlight;
  std::vector<Ref<RandomQuestions>> mrandomcolliders;
  std::vector<Ref<TextHighlight>> mtexthighlight;
  std::vector<Ref<Description>> mDescription;
  ObjectGroup mDescriptionBG;
  ObjectGroup process;
  ObjectGroup Labels;
  ObjectGroup Assemble;
  ObjectGroup mexplode;
  ObjectGroup locate;
  ObjectGroup Locatelables;
  Ref<Animation> Explode;
  ObjectGroup DragDrop;
  bool toggle = false;
  ObjectGroup Draghitobjects;
  ObjectGroup Dragobjects;
  ObjectGroup appearobject;
  Ref<GameObject> DragDropAnim;
  Ref<GameObject> currentPoint;
  int index = 0;
  // Quiz progress; process-wide, so both outlive a reload of the scene.
  static inline int mlocatecount = 0;
  static inline int mdragcount = 0;
  ObjectGroup checkanswers;
  ObjectGroup Sucessmessage;
  ObjectGroup labelhighlight;
  Ref<GameObject> fullheartanim;
  float orbitvalstore = 0.0f;
  float value = 0.0f;
  // Questions a locate quiz asks (the first ones after the shuffle).
  int questionCount = 12;
  // The current locate quiz: questions answered right at the first tap, a
  // wrong tap made on the question shown, the last question answered.
  int locateScore = 0;
  bool locateMissed = false;
  bool locateComplete = false;
  // Counts answers, so that a clear can tell whether a later one came.
  unsigned answerSerial = 0;

  // Questions the current quiz asks: questionCount (at least 1), or fewer
  // when there are fewer question objects.
  int quizLength() const;

  // The names its quizzes and views have in the learning record.
  static constexpr const char* kLocateQuiz = "locate";
  static constexpr const char* kAssembleQuiz = "assemble";

  static LabelsManager* Instance(Scene& scene);
  // The locate question shown, as the learning record names it: its
  // object's id, or its name when it has none (several questions may ask
  // for the same part).
  std::string questionId() const;

  void start() override;
  // The start-up routine: gathers the labels 0.01 s after start.
  Routine gatherLabels();

  // View switches, called by buttons, timelines and state machines.
  void ClickProcess(bool sbool);
  void Clickfunction(bool sbool);
  void ClickExplode(bool sbool);
  void SetAngle(float angle);

  // Quiz starts.
  void ClickDragDrop(bool sbool);
  void Locatelable(bool sbool);
  void reshuffle();

  static void describe(TypeBuilder<LabelsManager>& t);

 private:
  void setLabelColliders(bool enabled);
  void rewindExplode();
  void hideDescriptions();
  void turnTo(float angle);
};

}  // namespace exhibit
