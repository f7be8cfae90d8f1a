#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "engine/core/component.h"

namespace exhibit {

// The components an object owns, in order: a vector of owning pointers with
// room for one in place, so that an object with only its transform keeps no
// heap block for the list. Elements move like a vector's (erase shifts the
// rest down, clear destroys front to back).
class ComponentList {
 public:
  using Owned = std::unique_ptr<Component>;

  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList() {
    clear();
    if (!heap_) return;
    for (uint32_t i = 0; i < capacity_; ++i) heap_[i].~Owned();
    ::operator delete(heap_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Owned* begin() const { return data(); }
  const Owned* end() const { return data() + size_; }
  Owned* begin() { return data(); }
  Owned* end() { return data() + size_; }
  const Owned& operator[](size_t i) const { return data()[i]; }

  void push_back(Owned component) {
    if (size_ == capacity_) grow();
    data()[size_++] = std::move(component);
  }
  void emplace_back(Component* component) { push_back(Owned(component)); }
  // Removes the element at `at` (its component is destroyed); returns the
  // place of the one after it.
  Owned* erase(Owned* at) {
    Owned* last = end() - 1;
    for (Owned* p = at; p != last; ++p) *p = std::move(p[1]);
    last->reset();
    --size_;
    return at;
  }
  void clear() {
    Owned* p = data();
    for (uint32_t i = 0; i < size_; ++i) p[i].reset();
    size_ = 0;
  }

 private:
  Owned* data() { return heap_ ? heap_ : &inline_; }
  const Owned* data() const { return heap_ ? heap_ : &inline_; }
  void grow() {
    const uint32_t capacity = capacity_ * 2;
    Owned* fresh = static_cast<Owned*>(::operator new(sizeof(Owned) * capacity));
    Owned* old = data();
    for (uint32_t i = 0; i < capacity; ++i) new (fresh + i) Owned(i < size_ ? std::move(old[i]) : nullptr);
    if (heap_) {
      for (uint32_t i = 0; i < capacity_; ++i) heap_[i].~Owned();
      ::operator delete(heap_);
    }
    heap_ = fresh;
    capacity_ = capacity;
  }

  Owned* heap_ = nullptr;  // null: the list is the one element in place
  uint32_t size_ = 0;
  uint32_t capacity_ = 1;
  Owned inline_;
};

}  // namespace exhibit
