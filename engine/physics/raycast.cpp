#include "engine/physics/raycast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/scene.h"
#include "engine/physics/collider_index.h"
#include "engine/physics/collider_index_query.h"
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

// Calls visit(collider, shapeHit, dir, listIndex) for every collider the ray
// meets within `*limit`; the visitor may lower `*limit` to prune. Colliders
// near the ray come from the scene's collider index when it has one.
template <class Visit>
void forEachHit(const Scene& scene, const Ray& ray, float* limit, LayerMask mask, Visit&& visit) {
  glm::vec3 dir;
  if (!TypeOf<Collider>::info || !(*limit >= 0.0f) || !unitDirection(ray, dir)) return;
  auto test = [&](const Collider& collider, uint32_t listIndex) {
    const GameObject& object = collider.gameObject();
    if (!collider.enabled() || !object.activeInHierarchy() || !mask.contains(object.layer)) return;
    ShapeHit shape;
    if (!collider.intersect(ray.origin, dir, shape) || shape.distance > *limit) return;
    visit(collider, shape, dir, listIndex);
  };
  if (ColliderIndex* index = scene.service<ColliderIndex>()) {
    index->query(scene, ray.origin, dir, limit, test);
    return;
  }
  const auto& colliders = scene.componentsOf<Collider>();
  for (size_t i = 0; i < colliders.size(); ++i) test(*static_cast<const Collider*>(colliders[i]), static_cast<uint32_t>(i));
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
  uint32_t bestIndex = 0;
  float limit = maxDistance;
  forEachHit(scene, ray, &limit, mask,
             [&](const Collider& c, const ShapeHit& shape, const glm::vec3& dir, uint32_t listIndex) {
               // Equal distances: the earlier collider in the scene's list.
               if (!best || shape.distance < bestShape.distance ||
                   (shape.distance == bestShape.distance && listIndex < bestIndex)) {
                 best = &c;
                 bestShape = shape;
                 bestDir = dir;
                 bestIndex = listIndex;
                 limit = shape.distance;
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
  // One sort of (distance, list position) at the end, so equal distances keep
  // the scene's list order; the scratch storage is reused from call to call.
  static thread_local std::vector<std::pair<float, uint32_t>> keys;
  static thread_local std::vector<RaycastHit> found;
  keys.clear();
  found.clear();
  float limit = maxDistance;
  forEachHit(scene, ray, &limit, mask,
             [&](const Collider& c, const ShapeHit& shape, const glm::vec3& dir, uint32_t listIndex) {
               RaycastHit h;
               fill(h, c, shape, ray, dir);
               keys.emplace_back(shape.distance, listIndex);
               found.push_back(h);
             });
  // keys[i] and found[i] belong together: sort indexes into both by key.
  static thread_local std::vector<uint32_t> order;
  order.clear();
  for (uint32_t i = 0; i < keys.size(); ++i) order.push_back(i);
  std::sort(order.begin(), order.end(), [](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  for (uint32_t i : order) hits.push_back(found[i]);
  return hits.size();
}

void RaycastHit::describe(TypeBuilder<RaycastHit>& t) {
  t.field<&RaycastHit::collider>("collider")
      .about("the collider hit").field<&RaycastHit::owner>("owner")
      .about("the object of the collider hit")
      .field<&RaycastHit::point>("point")
          .about("where the ray hit, world space").field<&RaycastHit::normal>("normal")
          .about("the surface normal at that point")
      .field<&RaycastHit::distance>("distance")
          .about("how far along the ray the hit is");
}

}  // namespace exhibit
