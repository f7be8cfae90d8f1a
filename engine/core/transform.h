#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace exhibit {

class Transform;

// A local position, rotation or scale of a Transform. It reads as the glm
// value it holds (members, glm functions and operators all work), and every
// whole-value write (`=`, `+=`, `*=`, ...) marks its transform's world values
// out of date. Writes of single components (`.x = 1`) are not seen: write the
// whole value. Indexing reads only, and a copy is the plain glm value.
template <class V>
class TransformValue : public V {
 public:
  TransformValue(Transform* owner, const V& value) : V(value), owner_(owner) {}
  TransformValue(const TransformValue&) = delete;
  TransformValue& operator=(const TransformValue& other) { return *this = static_cast<const V&>(other); }
  TransformValue& operator=(const V& value) {
    V::operator=(value);
    changed();
    return *this;
  }
  template <class U>
  TransformValue& operator+=(const U& u) {
    V::operator+=(u);
    changed();
    return *this;
  }
  template <class U>
  TransformValue& operator-=(const U& u) {
    V::operator-=(u);
    changed();
    return *this;
  }
  template <class U>
  TransformValue& operator*=(const U& u) {
    V::operator*=(u);
    changed();
    return *this;
  }
  template <class U>
  TransformValue& operator/=(const U& u) {
    V::operator/=(u);
    changed();
    return *this;
  }
  typename V::value_type operator[](typename V::length_type i) const { return V::operator[](i); }
  const V& value() const { return *this; }

 private:
  void changed();
  Transform* owner_;
};

// Position, rotation and scale of an object relative to its parent. Every
// object has exactly one, created with it. World values are cached: a write
// of a local value, or a re-parent, marks the transform and its descendants
// out of date, and the next reading recomputes from the parent's cache.
class Transform : public Component {
 public:
  Transform() = default;
  TransformValue<glm::vec3> localPosition{this, glm::vec3(0.0f)};
  TransformValue<glm::quat> localRotation{this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  TransformValue<glm::vec3> localScale{this, glm::vec3(1.0f)};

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

  // World position, rotation and scale (scale composes per axis, as for
  // lossyScale), from the cache.
  void worldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;
  const glm::mat4& localToWorld() const;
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

  // Marks the world values of this transform and its descendants out of date
  // (its local values or its parent changed).
  void invalidate();
  // Counts recomputations of this transform's world values: a cache of
  // something derived from them (a collider's world bounds) is current while
  // this reads as it did.
  uint64_t worldVersion() const {
    refresh();
    return worldVersion_;
  }
  // Bumped whenever any transform's world values go out of date: while it
  // reads the same, no world value anywhere has changed.
  static uint64_t changeEpoch() { return epoch_; }

  static void describe(TypeBuilder<Transform>& t);

 private:
  void refresh() const {
    if (dirty_) recompute();
  }
  void recompute() const;
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable uint64_t worldVersion_ = 0;
  mutable bool dirty_ = true;
  static inline uint64_t epoch_ = 1;
};

template <class V>
void TransformValue<V>::changed() {
  owner_->invalidate();
}

}  // namespace exhibit
