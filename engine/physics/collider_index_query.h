#pragma once
// The template part of ColliderIndex::query, kept out of the class header.
#include <algorithm>
#include <limits>

#include "engine/physics/collider_index.h"

namespace exhibit {

template <class Visit>
void ColliderIndex::query(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                          const float* maxDistance, Visit&& visit) {
  update(scene);
  if (nodes_.empty()) return;
  const glm::vec3 inverse = 1.0f / direction;  // infinities where the ray runs along a plane
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    float enter;
    if (!hitsBox(origin, inverse, node.min, node.max, *maxDistance, enter)) continue;
    if (node.left < 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        const Leaf& leaf = leaves_[i];
        if (hitsBox(origin, inverse, leaf.min, leaf.max, *maxDistance, enter)) visit(*leaf.collider, leaf.listIndex);
      }
      continue;
    }
    // The nearer child last, so it is visited first and prunes the farther.
    const Node& l = nodes_[node.left];
    const Node& r = nodes_[node.right];
    float el = 0, er = 0;
    const bool hl = hitsBox(origin, inverse, l.min, l.max, *maxDistance, el);
    const bool hr = hitsBox(origin, inverse, r.min, r.max, *maxDistance, er);
    // The tree is balanced (median splits), so its depth stays far below the stack's size.
    if (top + 2 > 64) continue;
    if (hl && hr) {
      stack[top++] = el <= er ? node.right : node.left;
      stack[top++] = el <= er ? node.left : node.right;
    } else if (hl) {
      stack[top++] = node.left;
    } else if (hr) {
      stack[top++] = node.right;
    }
  }
}

}  // namespace exhibit
