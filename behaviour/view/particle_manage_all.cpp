/*
 * Keeps a list of objects scaled in proportion to a target. awake records the starting scales, and
 * each update recomputes every listed scale from them through compare, so it must run before the
 * first update. Entries are matched by index, so reordering the list afterwards pairs objects with
 * the wrong starting scales.
 */
#include "behaviour/view/particle_manage_all.h"

#include "engine/core/game_object.h"

namespace exhibit {

void ParticleManageAll::awake() {
  const size_t n = m_allParticle.size();
  ParticleStartScale.assign(n, glm::vec3(1.0f));
  // Zero marks a target that did not resolve; compare then returns the object's own starting
  // scale.
  TargetStartScale.assign(n, glm::vec3(0.0f));
  GameObject* t = target.get();
  for (size_t i = 0; i < n; ++i) {
    if (t) TargetStartScale[i] = t->transform().localScale;
    if (GameObject* p = m_allParticle[i].get()) ParticleStartScale[i] = p->transform().localScale;
  }
}

void ParticleManageAll::update() {
  GameObject* t = target.get();
  // Without a target the objects keep the scale they were last given.
  if (!t) return;
  const glm::vec3 current = t->transform().localScale;
  const size_t n = m_allParticle.size();
  for (size_t i = 0; i < n; ++i)
    if (GameObject* p = m_allParticle[i].get()) p->transform().localScale = compare(current, static_cast<int>(i));
}

glm::vec3 ParticleManageAll::compare(glm::vec3 TargetCurrentScale, int ParticleNumber) const {
  if (ParticleNumber < 0) return glm::vec3(1.0f);
  const size_t n = static_cast<size_t>(ParticleNumber);
  if (n >= ParticleStartScale.size()) return glm::vec3(1.0f);
  const glm::vec3 start = ParticleStartScale[n];
  // The size test comes before the indexing, and the zero test prevents a division by zero.
  if (n >= TargetStartScale.size() || TargetStartScale[n].x == 0.0f) return start;
  // Only the target's X counts, and it scales all three axes: a target going from 2 to 3 turns (1,
  // 2, 1) into (1.5, 3, 1.5). Working from the starting scale keeps frames from compounding.
  return start * TargetCurrentScale.x / TargetStartScale[n].x;
}

void ParticleManageAll::describe(TypeBuilder<ParticleManageAll>& t) {
  using C = ParticleManageAll;
  t.name("ParticleManageAll").base<Component>()
      .field<&C::target>("target")
          .about("set to the own transform at start; not read otherwise")
      .field<&C::m_allParticle>("m_allParticle")
          .about("the effect objects that are scaled")
      .field<&C::ParticleStartScale>("ParticleStartScale")
          .about("each effect object's local scale at creation")
      .field<&C::TargetStartScale>("TargetStartScale")
          .about("the target's local scale at creation (the same value in every entry)");
}

}  // namespace exhibit
