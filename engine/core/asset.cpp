/*
 * Owns assets in one name-sorted map per kind and hands out plain pointers, or null when nothing
 * matches.
 */
#include "engine/core/asset.h"

namespace exhibit {

Asset* AssetStore::find(const std::string& kind, const std::string& name) const {
  auto t = tables_.find(kind);
  if (t == tables_.end()) return nullptr;
  auto a = t->second.find(name);
  return a == t->second.end() ? nullptr : a->second.get();
}

Asset* AssetStore::add(const std::string& kind, const std::string& name, std::unique_ptr<Asset> asset) {
  asset->name = name;
  asset->kind = kind;
  // Creates a missing table or slot. Adding under a name in use destroys the earlier asset and
  // invalidates pointers to it.
  auto& slot = tables_[kind][name];
  slot = std::move(asset);
  return slot.get();
}

const std::map<std::string, std::unique_ptr<Asset>>* AssetStore::table(const std::string& kind) const {
  auto t = tables_.find(kind);
  return t == tables_.end() ? nullptr : &t->second;
}

}  // namespace exhibit
