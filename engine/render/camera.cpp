/*
 * Converts points between world and screen space and picks a scene's main camera. The conversions
 * share screenSize, aspect and tanHalfFov, which keeps worldToScreen and screenToWorld inverse to
 * each other. They use the object's position and rotation but not its scale.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace exhibit {

namespace {

// Keeps a point on the camera plane (depth 0) from dividing by zero: it
// projects far off screen, on the side it lies on.
float safeDepth(float z) {
  constexpr float kTiny = 1e-6f;
  if (std::abs(z) >= kTiny) return z;
  return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

bool Camera::qualifiesAsMain() const {
  return isMain && enabled() && gameObject().activeInHierarchy();
}

Camera* Camera::main(Scene& scene) {
  // One cache serves all scenes, hence the scene check below; calls that alternate between two
  // scenes search each time.
  static Ref<Camera> cached;
  Camera* c = cached.get();
  if (c && &c->scene() == &scene && c->qualifiesAsMain()) return c;
  cached.reset();
  Camera* best = nullptr;
  if (!TypeOf<Camera>::info) return nullptr;
  for (Component* comp : scene.componentsOf<Camera>()) {
    auto* cam = static_cast<Camera*>(comp);
    if (!cam->qualifiesAsMain()) continue;
    // Cameras on the same object tie, and the strict comparison keeps the one met first.
    if (!best || scene.orderOf(cam->gameObject()) < scene.orderOf(best->gameObject())) best = cam;
  }
  cached = Ref<Camera>(best);
  return best;
}

glm::vec2 Camera::screenSize() const {
  // At least one pixel each way, so aspect never divides by zero.
  const glm::ivec2 s = scene().settings().screen;
  return {static_cast<float>(std::max(1, s.x)), static_cast<float>(std::max(1, s.y))};
}

float Camera::aspect() const {
  const glm::vec2 s = screenSize();
  return s.x / s.y;
}

float Camera::tanHalfFov() const {
  // The clamp stays below 180 degrees, where the half-angle tangent has no finite value; NaN or
  // infinity falls back to 60.
  const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 0.01f, 179.0f) : 60.0f;
  const float vertical = std::tan(glm::radians(fov) * 0.5f);
  // Written as a negated comparison so that NaN also counts as no minimum.
  if (!(minHorizontalFieldOfView > 0.0f) || !std::isfinite(minHorizontalFieldOfView)) return vertical;
  // A narrow screen widens the vertical angle so that the horizontal one
  // stays at least the minimum.
  const float horizontal = std::tan(glm::radians(std::min(minHorizontalFieldOfView, 179.0f)) * 0.5f) / aspect();
  // With a 60 degree minimum, aspect 0.5 and fieldOfView 60, horizontal is 0.577 / 0.5 = 1.155
  // against a vertical 0.577, so the effective angle becomes about 98 degrees.
  return std::max(vertical, horizontal);
}

float Camera::effectiveFieldOfView() const { return glm::degrees(2.0f * std::atan(tanHalfFov())); }

glm::vec3 Camera::worldToScreen(const glm::vec3& world) const {
  const Transform& t = transform();
  const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  const glm::vec2 size = screenSize();
  const float z = safeDepth(local.z);
  const float tanHalf = tanHalfFov();
  const float ndcX = local.x / (z * tanHalf * aspect());
  const float ndcY = local.y / (z * tanHalf);
  // The depth returned is the true one, not the adjusted z. Behind the camera it is negative and x
  // and y come out mirrored, which screenToWorld undoes by multiplying by that same depth. At 90
  // degrees on 800x600, local (0, 1, 2) gives (400, 450, 2).
  return {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, local.z};
}

glm::vec3 Camera::screenToWorld(const glm::vec3& screen) const {
  const Transform& t = transform();
  const glm::vec2 size = screenSize();
  const float tanHalf = tanHalfFov();
  const float ndcX = screen.x / size.x * 2.0f - 1.0f;
  const float ndcY = screen.y / size.y * 2.0f - 1.0f;
  const glm::vec3 local{ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z};
  return t.position() + t.rotation() * local;
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
  const Transform& t = transform();
  const glm::vec2 size = screenSize();
  const float tanHalf = tanHalfFov();
  const float ndcX = screen.x / size.x * 2.0f - 1.0f;
  const float ndcY = screen.y / size.y * 2.0f - 1.0f;
  // Direction through the point at depth 1; the ray starts where that line
  // crosses the near plane.
  const glm::vec3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
  const glm::vec3 dir = t.rotation() * local;
  Ray ray;
  // Needs dir before it is normalized: its forward depth is 1, so scaling by nearClip lands on the
  // near plane even towards the screen's corners.
  ray.origin = t.position() + dir * nearClip;
  ray.direction = glm::normalize(dir);
  return ray;
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.name("engine.Camera").base<Component>()
      .field<&Camera::isMain>("main")
      .field<&Camera::fieldOfView>("fieldOfView")
      .field<&Camera::nearClip>("near")
      .field<&Camera::farClip>("far")
      .field<&Camera::cullingMask>("cullingMask")
      .field<&Camera::clearFlags>("clearFlags")
      .field<&Camera::background>("background")
      .field<&Camera::minHorizontalFieldOfView>("minHorizontalFieldOfView").finite();
}

}  // namespace exhibit
