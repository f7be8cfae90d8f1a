#pragma once
#include <cstdint>
#include <vector>

namespace exhibit {

class Object;

// A weak reference: slot index plus the generation the slot had when the
// handle was made. A destroyed object bumps its slot's generation, so every
// handle to it reads as none from then on.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  explicit operator bool() const { return generation != 0; }
  bool operator==(const Handle&) const = default;
};

// Process-wide slot table for scene objects and components. One table serves
// every scene so that handles kept in static fields read as none after a
// reload instead of pointing into a new scene.
class ObjectTable {
 public:
  static ObjectTable& get();
  Handle add(Object* object);
  void remove(Handle handle);
  Object* find(Handle handle) const {
    if (handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace exhibit
