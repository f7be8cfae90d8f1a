#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "behaviour/common/object_group.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class AudioClip;
class LabelsManager;

// KV_Data.RandomQuestions: an answer target of the locate quiz, on each
// tappable part. A tap is right when the part's object name equals the name
// of the question shown (`mname`), or is one of the names it also answers
// for (a sub-part that counts for its whole): the quiz moves to the next
// question, or after the last completes with the success message. Either way
// an indicator and a sound answer, and the indicators clear `indicatorTime`
// seconds later.
class RandomQuestions : public Component {
 public:
  std::string mname;
  AudioClip* audioClipyes = nullptr;
  AudioClip* audioClipNo = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  // Question names this target answers besides its own object name.
  std::vector<std::string> alsoAnswers;
  // Seconds the right and wrong indicators stay.
  float indicatorTime = 0.3f;
  // When set, only the latest answer's clear hides the indicators: an answer
  // stays until its own time is up or the next answer replaces it.
  bool untilNextAnswer = false;
  // When set, the indicators move to this part's screen point plus
  // `indicatorOffset` (kept on the screen).
  bool indicatorAtPart = false;
  glm::vec2 indicatorOffset{0.0f, 70.0f};
  // Shown while the indicators are, on the targets that answer the question
  // after a wrong tap (the part the learner should have tapped).
  ObjectGroup mhighlight;
  // Shown while the indicators are, when this target is tapped wrongly (what
  // the tapped part is, and why it is not the one asked for).
  ObjectGroup mwhy;

  // Questions in a full quiz when the controller does not say; the last has
  // index kQuestions - 1.
  static constexpr int kQuestions = 12;
  static constexpr float kClearDelay = 0.3f;

  // True when this target is a right answer to the question named `name`.
  bool answers(const std::string& name) const;

  // Tap handler (the widget toolkit's "OnClick").
  void OnClick();
  // The clear routine that each tap starts on this component.
  Routine Corotine();

  static void describe(TypeBuilder<RandomQuestions>& t);

 private:
  void placeIndicators(const LabelsManager& m);
};

}  // namespace exhibit
