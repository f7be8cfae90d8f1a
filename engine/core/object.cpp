/*
 * Gives each Object a table slot when constructed and frees it when destroyed. Slots are reused,
 * and the generation tells old handles from new.
 */
#include "engine/core/object.h"

namespace exhibit {

ObjectTable& ObjectTable::get() {
  static ObjectTable table;
  return table;
}

Handle ObjectTable::add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void ObjectTable::remove(Handle handle) {
  // A stale handle is ignored, so a slot cannot enter the free list twice.
  if (handle.index >= slots_.size() || slots_[handle.index].generation != handle.generation) return;
  Slot& slot = slots_[handle.index];
  slot.object = nullptr;
  // Going from 3 to 4 invalidates handles made with 3. A wrap skips 0, which means no object.
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(handle.index);
}

Object::Object() : handle_(ObjectTable::get().add(this)) {}
Object::~Object() { ObjectTable::get().remove(handle_); }

}  // namespace exhibit
