#include "engine/physics/raycast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"

namespace exhibit {

namespace {

// The ray's unit direction; false for a ray that points nowhere.
bool unitDirection(const Ray& ray, glm::vec3& out) {
  const float len = glm::length(ray.direction);
  if (!(len > 0.0f) || !std::isfinite(len) || !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z))
    return false;
  out = ray.direction / len;
  return true;
}

GameObject* ownerOf(const Collider& collider) {
  GameObject& object = collider.gameObject();
  if (!TypeOf<Rigidbody>::info) return &object;
  Component* body = object.getComponentInParent(*TypeOf<Rigidbody>::info);
  return body ? &body->gameObject() : &object;
}

// Calls visit(collider, shapeHit) for every collider the ray meets in range.
template <class Visit>
void forEachHit(const Scene& scene, const Ray& ray, float maxDistance, LayerMask mask, Visit&& visit) {
  glm::vec3 dir;
  if (!TypeOf<Collider>::info || !(maxDistance >= 0.0f) || !unitDirection(ray, dir)) return;
  for (Component* c : scene.componentsOf<Collider>()) {
    const GameObject& object = c->gameObject();
    if (!c->enabled() || !object.activeInHierarchy() || !mask.contains(object.layer)) continue;
    auto* collider = static_cast<const Collider*>(c);
    ShapeHit shape;
    if (!collider->intersect(ray.origin, dir, shape) || shape.distance > maxDistance) continue;
    visit(*collider, shape, dir);
  }
}

void fill(RaycastHit& hit, const Collider& collider, const ShapeHit& shape, const Ray& ray, const glm::vec3& dir) {
  hit.collider = Ref<Collider>(&collider);
  hit.owner = Ref<GameObject>(ownerOf(collider));
  hit.point = ray.origin + dir * shape.distance;
  hit.normal = shape.normal;
  hit.distance = shape.distance;
}

}  // namespace

bool raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
  const Collider* best = nullptr;
  ShapeHit bestShape;
  glm::vec3 bestDir(0.0f);
  forEachHit(scene, ray, maxDistance, mask, [&](const Collider& c, const ShapeHit& shape, const glm::vec3& dir) {
    if (!best || shape.distance < bestShape.distance) {
      best = &c;
      bestShape = shape;
      bestDir = dir;
    }
  });
  hit = RaycastHit{};
  if (!best) return false;
  fill(hit, *best, bestShape, ray, bestDir);
  return true;
}

size_t raycastAll(const Scene& scene, const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                  LayerMask mask) {
  hits.clear();
  forEachHit(scene, ray, maxDistance, mask, [&](const Collider& c, const ShapeHit& shape, const glm::vec3& dir) {
    RaycastHit h;
    fill(h, c, shape, ray, dir);
    hits.push_back(h);
  });
  if (hits.size() < 2) return hits.size();
  // One sort of (distance, list position), so equal distances keep list
  // order; the scratch storage is reused from call to call.
  static thread_local std::vector<std::pair<float, uint32_t>> keys;
  static thread_local std::vector<RaycastHit> sorted;
  keys.clear();
  for (size_t i = 0; i < hits.size(); ++i) keys.emplace_back(hits[i].distance, static_cast<uint32_t>(i));
  std::sort(keys.begin(), keys.end());
  sorted.clear();
  for (const auto& k : keys) sorted.push_back(hits[k.second]);
  std::copy(sorted.begin(), sorted.end(), hits.begin());
  return hits.size();
}

}  // namespace exhibit
