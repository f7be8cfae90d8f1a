#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class AudioClip;

// KV_Data.RandomQuestions: an answer target of the locate quiz, on each
// tappable part. A tap is right when the part's object name equals the name
// of the question shown (`mname`): the quiz moves to the next question, or
// after the twelfth completes with the success message. Either way an
// indicator and a sound answer, and the indicators clear 0.3 s later.
class RandomQuestions : public Component {
 public:
  std::string mname;
  AudioClip* audioClipyes = nullptr;
  AudioClip* audioClipNo = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;

  // Questions in a full quiz; the last has index kQuestions - 1.
  static constexpr int kQuestions = 12;
  static constexpr float kClearDelay = 0.3f;

  // Tap handler (the widget toolkit's "OnClick").
  void OnClick();
  // The clear routine that each tap starts on this component.
  Routine Corotine();

  static void describe(TypeBuilder<RandomQuestions>& t);
};

}  // namespace exhibit
