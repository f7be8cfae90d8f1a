#pragma once

namespace exhibit {

// Frame clock of a scene. `time` is the scaled time at the start of this
// frame's updates; the first frame's time is its delta.
struct Time {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  long frameCount = 0;
};

}  // namespace exhibit
