#pragma once

namespace exhibit {

// How a frame of a playable graph came about.
enum class EvaluationType {
  Evaluate,  // a one-off evaluation (Evaluate, or a jump)
  Playback,  // the director advancing while it plays
};

// What a behaviour's hooks learn about the frame being processed.
struct FrameData {
  double deltaTime = 0.0;   // seconds the playhead moved in this step (0 for an evaluation)
  float weight = 1.0f;      // the playable's input weight: a clip's ease weight, 1 for a mixer
  EvaluationType evaluationType = EvaluationType::Playback;
  bool seekOccurred = false;  // the time was set (or evaluated) rather than advanced
  bool timeLooped = false;    // a looping director wrapped in this step
};

}  // namespace exhibit
