#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/reflected.h"

namespace exhibit {

// Something a scene file lists under "assets": clips, materials, fonts, text
// assets, animations, timelines. Each asset class names its table with a
// static `kKind` ("audio", "materials", ...), which is also how "@name" fields
// of that class find it.
class Asset : public Reflected {
 public:
  std::string name;
  std::string kind;
};

// The assets of one loaded scene, by table and name. Assets live as long as
// the scene; components hold plain pointers to them.
class AssetStore {
 public:
  Asset* find(const std::string& kind, const std::string& name) const;
  template <class T>
  T* find(const std::string& name) const {
    return dynamic_cast<T*>(find(T::kKind, name));
  }
  Asset* add(const std::string& kind, const std::string& name, std::unique_ptr<Asset> asset);
  const std::map<std::string, std::unique_ptr<Asset>>* table(const std::string& kind) const;
  // Every asset of one table, in name order.
  template <class T, class F>
  void forEach(F&& f) const {
    if (auto* t = table(T::kKind))
      for (auto& [name, asset] : *t)
        if (auto* typed = dynamic_cast<T*>(asset.get())) f(*typed);
  }

 private:
  std::map<std::string, std::map<std::string, std::unique_ptr<Asset>>> tables_;
};

}  // namespace exhibit
