#pragma once
#include <string>

#include "engine/animation/animation_clip.h"

namespace exhibit {

// The playback state of one clip on one Animation component. `time` always
// names the point of the clip that is (or would be) sampled: a looping state
// wraps it into the clip, a ping-pong state runs it back and forth, Once and
// ClampForever hold it at the end reached.
struct AnimationState {
  std::string name;
  AnimationClip* clip = nullptr;
  double time = 0.0;  // seconds into the clip; double so long runs keep precision
  float speed = 1.0f;
  float weight = 0.0f;
  bool playing = false;

  float length() const { return clip ? clip->length : 0.0f; }

  // Internal: cross-fade and ping-pong bookkeeping.
  float fadeTarget = 1.0f;
  float fadeRate = 0.0f;  // weight per second; 0 when not fading
  bool stopWhenFaded = false;
  float direction = 1.0f;  // ping-pong: -1 on the way back
  bool ranOut = false;     // a Once state reached its end this frame
};

}  // namespace exhibit
