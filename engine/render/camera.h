#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/physics/ray.h"

namespace exhibit {

class Scene;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

template <>
struct EnumTraits<CameraClearFlags> {
  static inline const std::vector<EnumMember> members = {
      {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}};
};

// A perspective camera looking along its object's local +Z (Y up, X right).
// Screen space is pixels of the scene's screen size, origin bottom-left, y up;
// the aspect ratio is width / height and the field of view is vertical.
class Camera : public Component {
 public:
  bool isMain = false;        // "main"
  float fieldOfView = 60.0f;  // degrees, vertical
  float nearClip = 0.3f;      // "near"
  float farClip = 1000.0f;    // "far"
  LayerMask cullingMask{-1};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};
  // Degrees; 0 (the default) for none. On a screen so narrow that the
  // horizontal angle would be smaller, the vertical angle widens to keep it
  // (a portrait phone still sees the whole model); fieldOfView itself is
  // unchanged, effectiveFieldOfView() is what projects.
  float minHorizontalFieldOfView = 0.0f;
  float effectiveFieldOfView() const;

  // The scene's main camera: the first enabled camera with `main` set on an
  // object active in the hierarchy, in scene order; null when there is none.
  // The answer is kept and searched again once it is destroyed or no longer
  // qualifies, so an earlier main camera enabled later is seen only then.
  static Camera* main(Scene& scene);

  // (x px, y px, depth along the camera's forward axis in world units).
  glm::vec3 worldToScreen(const glm::vec3& world) const;
  // The world point at screen (x, y) and depth z: the inverse of worldToScreen.
  glm::vec3 screenToWorld(const glm::vec3& screen) const;
  // The ray through a screen point: it starts on the near plane and has unit direction.
  Ray screenPointToRay(const glm::vec2& screen) const;

  glm::vec2 screenSize() const;
  float aspect() const;

  static void describe(TypeBuilder<Camera>& t);

 private:
  bool qualifiesAsMain() const;
  float tanHalfFov() const;
};

}  // namespace exhibit
