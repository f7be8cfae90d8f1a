/*
 * Maps scene-file enum names to shared descriptors in one process-wide table, and finds an enum's
 * members by value or name with a linear scan that gives null on no match.
 */
#include "engine/fsm/fsm_enum_type.h"

#include <map>

namespace exhibit {

namespace {
// Holds pointers without owning them, so a registered descriptor must outlive the table's use.
std::map<std::string, FsmEnumType*, std::less<>>& enumsByName() {
  static std::map<std::string, FsmEnumType*, std::less<>> table;
  return table;
}
}  // namespace

const EnumMember* FsmEnumType::member(int value) const {
  if (members)
    for (const EnumMember& m : *members)
      if (m.value == value) return &m;
  return nullptr;
}

const EnumMember* FsmEnumType::member(std::string_view wanted) const {
  if (members)
    for (const EnumMember& m : *members)
      if (m.name == wanted) return &m;
  return nullptr;
}

namespace detail {
void addFsmEnum(FsmEnumType& type, std::string name) {
  // Copied before the move below empties it; registering a name again replaces the earlier
  // descriptor.
  type.name = name;
  enumsByName()[std::move(name)] = &type;
}
}  // namespace detail

const FsmEnumType* findFsmEnum(std::string_view name) {
  auto it = enumsByName().find(name);
  return it == enumsByName().end() ? nullptr : it->second;
}

std::vector<std::string> fsmEnumNames() {
  std::vector<std::string> names;
  for (auto& [name, _] : enumsByName()) names.push_back(name);
  return names;
}

}  // namespace exhibit
