#pragma once
#include <cstddef>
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
// whole value. Indexing reads only, and a copy is the plain glm value. It
// holds no pointer to its transform (it finds it from its own place in it,
// `Slot`), so a transform's local values take 40 bytes.
template <class V, int Slot>
class TransformValue : public V {
 public:
  explicit TransformValue(const V& value) : V(value) {}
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
};

// Position, rotation and scale of an object relative to its parent. Every
// object has exactly one, created with it. World values are cached: a write
// of a local value, or a re-parent, marks the transform and its descendants
// out of date, and the next reading recomputes from the parent's cache.
// The cache keeps the world matrix without its last row, which is always
// 0 0 0 1.
class Transform : public Component {
 public:
  Transform() = default;
  TransformValue<glm::vec3, 0> localPosition{glm::vec3(0.0f)};
  TransformValue<glm::quat, 1> localRotation{glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  TransformValue<glm::vec3, 2> localScale{glm::vec3(1.0f)};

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
  template <class V, int Slot>
  friend class TransformValue;
  template <int Slot>
  static Transform* ownerOf(void* value);
  void refresh() const {
    if (dirty_) recompute();
  }
  void recompute() const;
  // The world matrix's four columns without their last row.
  mutable glm::mat4x3 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  // Side by side, as caches of world values read both for every collider
  // every frame (one cache line, not two).
  mutable bool dirty_ = true;
  mutable uint64_t worldVersion_ = 0;
  static inline uint64_t epoch_ = 1;
};

// The local values sit at fixed places in every transform (there is no virtual
// base), so a value finds its transform by subtracting its own offset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
template <int Slot>
Transform* Transform::ownerOf(void* value) {
  constexpr size_t offset = Slot == 0   ? offsetof(Transform, localPosition)
                            : Slot == 1 ? offsetof(Transform, localRotation)
                                        : offsetof(Transform, localScale);
  return reinterpret_cast<Transform*>(static_cast<char*>(value) - offset);
}
#pragma GCC diagnostic pop

template <class V, int Slot>
void TransformValue<V, Slot>::changed() {
  Transform::ownerOf<Slot>(this)->invalidate();
}

}  // namespace exhibit
