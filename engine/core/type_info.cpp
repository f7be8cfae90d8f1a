/*
 * Answers queries on a type's description by walking from the type itself up its base chain.
 * Lookups stop at the first match, so a derived entry hides a base entry of the same name, and no
 * match gives null.
 */
#include "engine/core/type_info.h"

namespace exhibit {

bool TypeInfo::isA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

// The result points into the `fields` vector, so adding fields to that type later can invalidate
// it.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

const StaticFieldInfo* TypeInfo::findStatic(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const StaticFieldInfo& s : t->statics)
      if (s.name == n) return &s;
  return nullptr;
}

// Derived names come first; a name redeclared in a derived type appears twice.
std::vector<std::string> TypeInfo::fieldNames() const {
  std::vector<std::string> names;
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields) names.push_back(f.name);
  return names;
}

// Compares addresses, not names, so a copied FieldInfo finds no owner.
const TypeInfo* TypeInfo::ownerOf(const FieldInfo* field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (&f == field) return t;
  return nullptr;
}

const TypeInfo* TypeInfo::ownerOf(const OpInfo* op) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& o : t->ops)
      if (&o == op) return t;
  return nullptr;
}

}  // namespace exhibit
