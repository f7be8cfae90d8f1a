/*
 * Turns an object's local position, rotation and scale into world values, computed on demand and
 * cached. Writing a local value ends in invalidate(), which only marks the transform and its
 * descendants; the next world reading goes through refresh() into recompute(), which brings the
 * parent chain up to date first. World setters convert their argument into the parent's space and
 * assign the local value, so they take the same path, as do the rotating and aiming methods.
 */
#include "engine/core/transform.h"
#include "engine/core/portable_math.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/euler.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

namespace exhibit {

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

void Transform::invalidate() {
  // A transform out of date has all its descendants out of date too, so the
  // walk stops at one that already is.
  ++epoch_;
  if (dirty_) return;
  dirty_ = true;
  if (!hasGameObject()) return;
  for (GameObject* child : gameObject().children()) child->transform().invalidate();
}

void Transform::recompute() const {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition.value()) *
                          glm::mat4_cast(localRotation.value()) * glm::scale(glm::mat4(1.0f), localScale.value());
  const Transform* p = hasGameObject() ? parent() : nullptr;
  if (p) {
    // The parent must be current before its cache is read. This also keeps the rule invalidate()
    // relies on: a clean transform has only clean ancestors.
    p->refresh();
    // The 4x3 product sums the same terms in the same order as the full one.
    world_ = p->world_ * local;
    worldRotation_ = p->worldRotation_ * localRotation.value();
    // Multiplied per axis, ignoring rotation: parent (2, 1, 1) and local (3, 1, 1) give (6, 1, 1)
    // even if the child is turned.
    worldScale_ = p->worldScale_ * localScale.value();
  } else {
    world_ = glm::mat4x3(local);
    worldRotation_ = localRotation;
    worldScale_ = localScale;
  }
  ++worldVersion_;
  dirty_ = false;
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation = quatFromEuler(degrees); }

glm::mat4 Transform::localToWorld() const {
  refresh();
  return glm::mat4(world_);
}

void Transform::worldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
  refresh();
  position = world_[3];
  rotation = worldRotation_;
  scale = worldScale_;
}

// The inverse is not cached, so each call pays for a full 4x4 inversion.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
  refresh();
  return world_[3];
}

void Transform::setPosition(const glm::vec3& world) {
  Transform* p = parent();
  localPosition = p ? p->inverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  refresh();
  return worldRotation_;
}

void Transform::setRotation(const glm::quat& world) {
  Transform* p = parent();
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
  refresh();
  return worldScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  // The 4x3 product sums the same terms in the same order as the 4x4 one.
  refresh();
  return world_ * glm::vec4(local, 1.0f);
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

void Transform::rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  glm::quat q = quatFromEuler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace) setRotation(q * rotation());
  else localRotation = localRotation.value() * q;
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat q = portableAngleAxis(glm::radians(degrees), glm::normalize(axis));
  // Rotates the offset from the point: at (3, 0, 0), half a turn about Y around (2, 0, 0) leads to
  // (1, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  glm::vec3 f = worldTarget - position();
  // A target closer than 1e-6 gives no direction, so the rotation stays as it is.
  if (glm::dot(f, f) < 1e-12f) return;
  f = glm::normalize(f);
  glm::vec3 r = glm::cross(worldUp, f);  // left-handed: right = up x forward
  // Looking along worldUp leaves no right vector. With f = (0, 1, 0) this gives r = (-1, 0, 0) and
  // then u = (0, 0, 1).
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::describe(TypeBuilder<Transform>& t) {
  t.name("engine.Transform").base<Component>().abstract();
}

}  // namespace exhibit
