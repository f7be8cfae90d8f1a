#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace exhibit {

// Position, rotation and scale of an object relative to its parent. Every
// object has exactly one, created with it. World values are computed from the
// parent chain on demand.
class Transform : public Component {
 public:
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  Transform* parent() const;

  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  // World position, rotation and scale in one walk up the parent chain,
  // without building matrices (scale composes per axis, as for lossyScale).
  void worldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 forward() const;  // local +Z in world space
  glm::vec3 up() const;
  glm::vec3 right() const;

  void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  static void describe(TypeBuilder<Transform>& t);
};

}  // namespace exhibit
