#include "behaviour/view/look_at.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace exhibit {

namespace {

// The rotation whose forward (+Z) axis points along `forward` with `up` as
// near to its up axis as the forward allows. Looking straight up or down
// keeps the world Z as the reference, so the result is always a rotation.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);  // left-handed: right = up x forward
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), f);
  r = glm::normalize(r);
  return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

}  // namespace

void LookAt::lateUpdate() {
  if (!target) {
    // Found once and kept: a later main camera does not replace it.
    if (Camera* cam = Camera::main(scene())) target = Ref<Transform>(&cam->transform());
  }
  if (Transform* t = target.get()) transform().setRotation(lookRotation(t->forward(), {0.0f, 1.0f, 0.0f}));
}

void LookAt::describe(TypeBuilder<LookAt>& t) {
  t.name("LookAt").base<Component>().field<&LookAt::target>("target")
      .about("set to the own transform at start; not read otherwise");
}

void RiseUp::update() {
  transform().setPosition(transform().position() + glm::vec3(0.0f, 1.0f, 0.0f) * scene().time().deltaTime * speed);
}

void RiseUp::describe(TypeBuilder<RiseUp>& t) { t.name("upup").base<Component>().field<&RiseUp::speed>("speed")
    .about("how fast the object rises"); }

}  // namespace exhibit
