/*
 * Copies the registered static fields into JSON values and writes them back through the same type
 * descriptions, so take() has to run while the statics hold the values wanted later, and restore()
 * can then be repeated.
 */
#include "player/static_fields.h"

#include "engine/core/registry.h"

namespace exhibit {

namespace {
// Start-up values name no objects and no assets, so no scene is needed.
class NoSceneIo : public ValueIo {
 public:
  Scene* scene() const override { return nullptr; }
  AssetStore* assets() const override { return nullptr; }
  GameObject* resolveObject(const std::string&) override { return nullptr; }
  void error(const std::string&) override {}
};
}  // namespace

void StaticSnapshot::take() {
  saved_.clear();
  for (const auto& type : Registry::global().types())
    for (const StaticFieldInfo& s : type->statics) {
      Json value;
      s.type->read(s.address, value);
      saved_.push_back({type->name + "." + s.name, &s, std::move(value)});
    }
}

// A failed write is noted by name and the loop goes on, so one bad field does not keep the rest
// from being reset.
std::vector<std::string> StaticSnapshot::restore() const {
  std::vector<std::string> failed;
  NoSceneIo io;
  for (const Saved& s : saved_)
    if (!s.field->type->write(s.field->address, s.value, io)) failed.push_back(s.name);
  return failed;
}

}  // namespace exhibit
