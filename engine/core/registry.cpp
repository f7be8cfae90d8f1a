/*
 * Stores types, asset loaders, roles and service factories, and looks them up by name.
 * Registry::add fills a TypeInfo, check() refuses a bad one before anything is stored, and
 * insert() then takes ownership. A repeated type name or role throws, while a repeated asset kind
 * replaces its loader. The edit distance helpers at the end supply the name suggestions.
 */
#include "engine/core/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

#include "engine/core/scene.h"

namespace exhibit {

Registry& Registry::global() {
  static Registry registry;
  // The static initialiser sets the flag once, on the first call, which is how the destructor
  // recognises this registry.
  static const bool marked = (registry.global_ = true);
  (void)marked;
  return registry;
}

Registry::~Registry() {
  // The global registry lives until the process ends, and what is destroyed
  // after it keeps reading its types as they were.
  if (global_) return;
  // A slot is restored only while it still holds this registry's value, so a later claim by
  // another registry stays in place.
  for (auto it = claims_.rbegin(); it != claims_.rend(); ++it)
    if (*it->slot == it->mine) *it->slot = it->previous;
}

void Registry::check(const TypeInfo& info, bool missingBase) const {
  if (info.name.empty() && info.category != &kRecordCategory)
    throw std::logic_error("a registered type needs a name (t.name(...) in its describe)");
  if (find(info.name))
    throw std::logic_error("the type '" + info.name + "' is registered twice; each name may be registered once");
  if (missingBase)
    throw std::logic_error("the type '" + info.name +
                           "' names a base class that is not registered yet; register base types before their subtypes");
}

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
  const TypeInfo* raw = info.get();
  // The map's pointer stays valid as types_ grows, because only the unique_ptr moves and not the
  // TypeInfo.
  byName_[raw->name] = raw;
  types_.push_back(std::move(info));
  return *raw;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::string Registry::nearest(std::string_view name, const TypeCategory& category) const {
  std::vector<std::string> names;
  // Types without a create function are left out, so a suggestion can be instantiated.
  for (auto& t : types_)
    if (t->category == &category && t->create) names.push_back(t->name);
  return nearestName(name, names);
}

void Registry::addAssetKind(std::string kind, AssetLoader loader) {
  // Tested before the assignment below adds the key. A kind added again keeps its first place in
  // the load order.
  if (!assetLoaders_.count(kind)) assetKindOrder_.push_back(kind);
  assetLoaders_[std::move(kind)] = loader;
}

AssetLoader Registry::assetLoader(const std::string& kind) const {
  auto it = assetLoaders_.find(kind);
  return it == assetLoaders_.end() ? nullptr : it->second;
}

void Registry::setRole(std::string name, const TypeInfo& type, std::string op) {
  if (auto it = roles_.find(name); it != roles_.end())
    throw std::logic_error("the role '" + name + "' is played by '" + it->second.type->name + "' already; '" + type.name +
                           "' cannot play it too");
  // Checked before the role is stored, so a role found later names an operation its type has.
  if (!type.findOp(op))
    throw std::logic_error("the role '" + name + "' names the operation '" + op + "', which '" + type.name + "' does not have");
  roles_.emplace(std::move(name), Role{&type, std::move(op)});
}

const Registry::Role* Registry::role(std::string_view name) const {
  auto it = roles_.find(name);
  return it == roles_.end() ? nullptr : &it->second;
}

void Registry::createServices(Scene& scene) const {
  for (auto& s : services_) scene.addService(s.type, s.create());
}

size_t editDistance(std::string_view a, std::string_view b) {
  // Two rows are enough: prev[j] is the distance from the characters of a handled so far to the
  // first j of b. "cat" against "Cart" gives 1, for the added r, as case is ignored.
  std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t sub = prev[j - 1] + (std::tolower(a[i - 1]) == std::tolower(b[j - 1]) ? 0 : 1);
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
    }
    // The finished row becomes prev, which is why the result is read from prev.
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

std::string nearestName(std::string_view name, const std::vector<std::string>& candidates) {
  // No name that long is a typo of a short one; measuring it would only be slow.
  if (name.size() > 256) return std::string();
  std::string best;
  size_t bestDistance = SIZE_MAX;
  for (const std::string& c : candidates) {
    size_t d = editDistance(name, c);
    // On a tie the earlier candidate wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  // Suggest only names that are plausibly a typo of the one written. A
  // namespace both names share ("engine.") is not part of the typo.
  size_t shared = 0;
  for (size_t i = 0; i < name.size() && i < best.size() && name[i] == best[i]; ++i)
    if (name[i] == '.') shared = i + 1;
  // For "engine.Door" against "engine.Light" the shared part is 7 long, so the limit is (12 - 7) /
  // 2 = 2 and the distance of 5 is rejected; half of the full 12 would have let it through. With
  // no candidates bestDistance is still SIZE_MAX, and the result is empty.
  size_t limit = std::max<size_t>(2, (std::max(name.size(), best.size()) - shared) / 2);
  return bestDistance <= limit ? best : std::string();
}

}  // namespace exhibit
