#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "behaviour/common/object_group.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// ParticleManageAll: keeps a set of effect objects scaled in proportion to a
// target object. Each effect object's scale is its own scale at creation
// times the ratio of the target's current x scale to its x scale then.
class ParticleManageAll : public Component {
 public:
  Ref<GameObject> target;
  ObjectGroup m_allParticle;
  std::vector<glm::vec3> ParticleStartScale;
  std::vector<glm::vec3> TargetStartScale;

  void awake() override;
  void update() override;

  // The scale of effect object `ParticleNumber` for the target scale given.
  // An index without a captured start, or a target start x of 0 (no ratio),
  // gives that effect object's start scale (or 1 without one).
  glm::vec3 compare(glm::vec3 TargetCurrentScale, int ParticleNumber) const;

  static void describe(TypeBuilder<ParticleManageAll>& t);
};

}  // namespace exhibit
