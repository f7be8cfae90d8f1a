#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"

namespace exhibit {

class Scene;
class GameObject;

// What `exhibit test --transcript` adds to the step markers and log of -v:
// after each step, the objects that became visible or hidden in it. An object
// is listed when its active-in-hierarchy state changed and its parent's did
// not, so a group that is shown is one entry, not one per descendant.
class VisibilityTranscript {
 public:
  // Remembers the scene as it is now (call once after loading).
  void start(const Scene& scene);
  // Prints the changes since the last call, then remembers the scene again.
  void report(const Scene& scene);
  // Forgets everything (after a reload: the objects are new).
  void restart(const Scene& scene) { start(scene); }

 private:
  struct Key {
    uint32_t index, generation;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return (size_t(k.index) << 32) ^ k.generation; }
  };
  void visit(const GameObject* object, bool parentChanged, std::vector<std::string>& shown,
             std::vector<std::string>& hidden) const;
  void remember(const Scene& scene);

  std::unordered_map<Key, bool, KeyHash> was_;
};

}  // namespace exhibit
