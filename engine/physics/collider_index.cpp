/*
 * Caches collider bounds in a binary tree held in two flat arrays, where nodes refer to their
 * children and to ranges of leaves by index. Each update does the least work that suffices:
 * nothing if no transform changed within the frame, a refresh of leaf bounds and a refit if
 * something may have moved, or a full rebuild if the set of components changed. A refit keeps the
 * tree's shape, so the bounds stay correct after movement even where the old split no longer
 * groups neighbours well.
 */
#include "engine/physics/collider_index.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace exhibit {

namespace {
constexpr int kLeafSize = 4;
}  // namespace

bool ColliderIndex::hitsBox(const glm::vec3& origin, const glm::vec3& inverse, const glm::vec3& min,
                            const glm::vec3& max, float limit, float& enter) {
  // Starting at 0 ignores what lies behind the origin and makes `enter` 0 for a ray that starts
  // inside. With slab distances 2 to 5 on one axis, a limit of 1 gives lo 2 > hi 1, a miss.
  float lo = 0.0f, hi = limit;
  for (int i = 0; i < 3; ++i) {
    float t0 = (min[i] - origin[i]) * inverse[i];
    float t1 = (max[i] - origin[i]) * inverse[i];
    // A ray along a slab's plane gives 0 * inf: inside the slab or not.
    if (std::isnan(t0) || std::isnan(t1)) {
      if (origin[i] < min[i] || origin[i] > max[i]) return false;
      continue;
    }
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  enter = lo;
  return true;
}

void ColliderIndex::update(const Scene& scene) {
  const auto& colliders = scene.componentsOf<Collider>();
  if (scene.componentsVersion() != structureSeen_ || colliders.size() != leaves_.size()) {
    rebuild(scene);
    return;
  }
  const long frame = scene.time().frameCount;
  // Changes to shape fields do not show in the transform version, so the first update of a frame
  // recomputes every leaf.
  const bool everyShape = frame != frameSeen_;
  if (!everyShape && Transform::changeEpoch() == epochSeen_) return;
  bool moved = false;
  for (Leaf& leaf : leaves_) {
    const uint64_t version = leaf.collider->transform().worldVersion();
    if (!everyShape && version == leaf.version) continue;
    glm::vec3 mn, mx;
    leaf.collider->worldBounds(mn, mx);
    leaf.version = version;
    if (mn != leaf.min || mx != leaf.max) {
      leaf.min = mn;
      leaf.max = mx;
      moved = true;
    }
  }
  // One pass after all leaves are refreshed, instead of one per moved collider.
  if (moved && !nodes_.empty()) refit(0);
  frameSeen_ = frame;
  epochSeen_ = Transform::changeEpoch();
}

void ColliderIndex::rebuild(const Scene& scene) {
  const auto& colliders = scene.componentsOf<Collider>();
  leaves_.clear();
  nodes_.clear();
  for (size_t i = 0; i < colliders.size(); ++i) {
    const auto* c = static_cast<const Collider*>(colliders[i]);
    // The list position is stored because build() reorders the leaves.
    Leaf leaf{c, static_cast<uint32_t>(i), c->transform().worldVersion(), {}, {}};
    c->worldBounds(leaf.min, leaf.max);
    leaves_.push_back(leaf);
  }
  // The first node pushed is the root, so refit(0) reaches the whole tree; with no colliders there
  // are no nodes at all.
  if (!leaves_.empty()) build(0, static_cast<int>(leaves_.size()));
  structureSeen_ = scene.componentsVersion();
  frameSeen_ = scene.time().frameCount;
  epochSeen_ = Transform::changeEpoch();
}

int ColliderIndex::build(int first, int count) {
  // Kept as an index, since the recursive calls below grow `nodes_` and would invalidate a
  // reference.
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  glm::vec3 mn(INFINITY), mx(-INFINITY), cmin(INFINITY), cmax(-INFINITY);
  for (int i = first; i < first + count; ++i) {
    mn = glm::min(mn, leaves_[i].min);
    mx = glm::max(mx, leaves_[i].max);
    const glm::vec3 c = (leaves_[i].min + leaves_[i].max) * 0.5f;
    cmin = glm::min(cmin, c);
    cmax = glm::max(cmax, c);
  }
  nodes_[index].min = mn;
  nodes_[index].max = mx;
  if (count <= kLeafSize) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    return index;
  }
  // Median split along the longest extent of the centres.
  const glm::vec3 extent = cmax - cmin;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  // Splitting by count keeps both halves non-empty even if all centres coincide, so the recursion
  // ends: 10 leaves become 5 and 5, and each 5 becomes 2 and 3.
  const int half = count / 2;
  std::nth_element(leaves_.begin() + first, leaves_.begin() + first + half, leaves_.begin() + first + count,
                   [axis](const Leaf& a, const Leaf& b) {
                     // The sum is twice the centre, which orders the same without the halving.
                     const float ca = a.min[axis] + a.max[axis], cb = b.min[axis] + b.max[axis];
                     // NaN bounds (a collapsed pose) sort to one side deterministically.
                     if (std::isnan(ca) || std::isnan(cb)) return !std::isnan(ca) && std::isnan(cb);
                     // Equal centres fall back to the list position, so the order does not depend
                     // on how the leaves were arranged before.
                     return ca < cb || (ca == cb && a.listIndex < b.listIndex);
                   });
  const int left = build(first, half);
  const int right = build(first + half, count - half);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

void ColliderIndex::refit(int node) {
  // This reference survives the recursion because a refit never adds nodes.
  Node& n = nodes_[node];
  glm::vec3 mn(INFINITY), mx(-INFINITY);
  if (n.left < 0) {
    for (int i = n.first; i < n.first + n.count; ++i) {
      mn = glm::min(mn, leaves_[i].min);
      mx = glm::max(mx, leaves_[i].max);
    }
  } else {
    // Children go first, as the parent's box is the union of their fresh ones.
    refit(n.left);
    refit(n.right);
    mn = glm::min(nodes_[n.left].min, nodes_[n.right].min);
    mx = glm::max(nodes_[n.left].max, nodes_[n.right].max);
  }
  nodes_[node].min = mn;
  nodes_[node].max = mx;
}

}  // namespace exhibit
