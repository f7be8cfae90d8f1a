#pragma once
#include <string>

#include "engine/core/handle.h"
#include "engine/core/reflected.h"

namespace exhibit {

// Anything with a slot in the object table: scene objects and components.
class Object : public Reflected {
 public:
  Object();
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

// Weak, typed reference. Tests false once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : handle_(object ? object->handle() : Handle{}) {}
  T* get() const { return static_cast<T*>(ObjectTable::get().find(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  Handle handle() const { return handle_; }
  void reset() { handle_ = {}; }

 private:
  Handle handle_;
};

}  // namespace exhibit
