#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/learning_record.h"

namespace exhibit {

// A new enumerator also needs a row in kPlatforms; without one platformName() gives "?" and
// platformFromName() cannot return it.
enum class RuntimePlatform { Android, IPhonePlayer, WebGLPlayer, WindowsPlayer, WindowsEditor, OSXEditor, LinuxPlayer };
const char* platformName(RuntimePlatform platform);
bool platformFromName(const std::string& name, RuntimePlatform& out);

// The "settings" block of a scene file.
struct SceneSettings {
  glm::ivec2 screen{1280, 720};
  RuntimePlatform platform = RuntimePlatform::Android;
  int seed = 1;
  // A player that starts a learner's session seeds the generator from the
  // clock instead of `seed`; headless runs and scenarios always use `seed`.
  bool sessionSeed = false;
  float fixedTimeStep = 0.02f;
  float axisSensitivity = 0.1f;
  float wheelScale = 1.0f;
  bool pointerFromTouch = true;
  float soundVolume = 1.0f;
  bool playMode = true;
  LearningSettings learning{};
};

}  // namespace exhibit
