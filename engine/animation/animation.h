#pragma once
#include <string>
#include <vector>

#include "engine/animation/animation_state.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// Plays named clips (the "animations" assets in `clips`) on scene objects.
// Each clip has a state (time, speed, weight, playing). Play and CrossFade
// start from the state's current time, so a time set just before holds;
// Stop stops every state and rewinds it to 0 without applying a pose.
// Playing states advance and sample in FramePhase::Animate (AnimationService).
class Animation : public Component {
 public:
  std::vector<AnimationClip*> clips;
  // Play the first clip each time the component is enabled, from its state's
  // current time (a Once state that ran out starts over).
  bool playAutomatically = false;

  // The state of the clip called `name`, or null.
  AnimationState* state(const std::string& name);
  const std::vector<AnimationState>& states();

  // Plays `name` at full weight and stops the other playing states (they
  // rewind). An empty name plays the first clip. False when there is no such
  // clip (logged).
  bool Play(const std::string& name);
  bool Play() { return Play(std::string()); }
  // Fades `name` in and the other playing states out over `fadeLength`
  // seconds; those stop (and rewind) when their weight reaches 0, or when
  // `name` is a Once clip that runs out first (its end pose then shows in full).
  void CrossFade(const std::string& name, float fadeLength);
  void CrossFade(const std::string& name) { CrossFade(name, kDefaultFade); }
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name);
  bool isPlaying();

  // Advances every playing state by `deltaTime` and applies the blended pose.
  void advance(float deltaTime);
  // Applies the pose of the playing states at their current times.
  void sample();

  void onEnable() override;

  static constexpr float kDefaultFade = 0.3f;
  static void describe(TypeBuilder<Animation>& t);

 private:
  // One object property that tracks write, with this frame's blend.
  struct Binding {
    Ref<GameObject> target;
    TrackProperty property = TrackProperty::Position;
    glm::vec3 sum{0.0f};
    float weight = 0.0f;
  };
  void ensureStates();
  AnimationState* find(const std::string& name, const char* what);
  void stopState(AnimationState& s);
  void accumulate(const AnimationState& s, size_t stateIndex);
  void apply();

  std::vector<AnimationState> states_;
  std::vector<AnimationClip*> builtFrom_;
  std::vector<Binding> bindings_;
  std::vector<size_t> trackStart_;   // per state: first entry of trackBinding_
  std::vector<int> trackBinding_;    // per track of each state: its binding
  bool built_ = false;
};

}  // namespace exhibit
