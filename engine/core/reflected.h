#pragma once

namespace exhibit {

struct TypeInfo;

// Base of everything the type registry can create by name: components, clip
// assets, tracks, state actions. Plain records (structs used as field values)
// do not derive from it.
class Reflected {
 public:
  virtual ~Reflected() = default;
  const TypeInfo* type() const { return type_; }
  void setType(const TypeInfo* type) { type_ = type; }

 private:
  const TypeInfo* type_ = nullptr;
};

}  // namespace exhibit
