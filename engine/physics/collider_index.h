#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/service.h"

namespace exhibit {

class Collider;
class Scene;

// The scene's broad phase for raycasts: each collider's world bounds, cached
// and kept in a bounding-volume tree, so a ray visits the colliders near it
// instead of every one.
//
// Bounds follow the transforms: a write of any local position, rotation or
// scale (or a re-parent) marks them out of date, and the next query refits
// the bounds of the colliders whose transform moved. Collider shape fields
// (size, radius, ...) are re-read at a query's first use in each frame and
// whenever colliders are added or removed.
class ColliderIndex : public SceneService {
 public:
  // Calls visit(collider, listIndex) for every collider whose bounds the ray
  // (origin, unit direction) meets within `*maxDistance`; the visitor may
  // lower `*maxDistance` to prune what is farther. `listIndex` is the
  // collider's position in the scene's collider list (for equal distances).
  template <class Visit>
  void query(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction, const float* maxDistance,
             Visit&& visit);

 private:
  struct Leaf {
    const Collider* collider;
    uint32_t listIndex;
    uint64_t version;  // the transform's world version its bounds were made from
    glm::vec3 min, max;
  };
  struct Node {
    glm::vec3 min, max;
    int left = -1, right = -1;  // children, or -1 for a leaf range
    int first = 0, count = 0;   // leaves_[first, first + count) for a leaf node
  };
  void update(const Scene& scene);
  void rebuild(const Scene& scene);
  int build(int first, int count);
  void refit(int node);
  static bool hitsBox(const glm::vec3& origin, const glm::vec3& inverse, const glm::vec3& min, const glm::vec3& max,
                      float limit, float& enter);

  std::vector<Leaf> leaves_;
  std::vector<Node> nodes_;
  uint64_t structureSeen_ = ~0ull;
  uint64_t epochSeen_ = 0;
  long frameSeen_ = -1;
};

}  // namespace exhibit
