#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/type_builder.h"
#include "engine/core/type_info.h"

namespace exhibit {

class Scene;
class SceneLoadContext;

// Reads one entry of an asset table ("audio", "materials", ...) into an asset.
// Errors go through the context, which knows the file and the JSON path.
using AssetLoader = std::unique_ptr<Asset> (*)(const std::string& name, const Json& value, SceneLoadContext& ctx);

// Every type, asset table and service the engine and the behaviour layer offer,
// registered from one explicit list per folder (see registerEngineTypes).
class Registry {
 public:
  // The process-wide registry. Types register into it once, from the explicit
  // lists (registerEngineTypes, registerBehaviourTypes) that programs call at
  // start-up through registerAllTypes().
  static Registry& global();

  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  // A registry other than the global one (a test's, filled to see what it
  // refuses) hands every `TypeOf<C>::info` it set back to what it was before,
  // so that the process's types stay reachable once it is gone.
  ~Registry();

  // Registers C from its describe. A name registered before, or a base class
  // that is not registered yet, is a programming error: it throws
  // std::logic_error naming the type, and nothing is registered.
  template <class C>
  const TypeInfo& add() {
    auto info = std::make_unique<TypeInfo>();
    TypeBuilder<C> builder(*info);
    C::describe(builder);
    check(*info, builder.missingBase());
    info->index = static_cast<int>(types_.size());
    claims_.push_back({&TypeOf<C>::info, TypeOf<C>::info, info.get()});
    TypeOf<C>::info = info.get();
    return insert(std::move(info));
  }
  const TypeInfo* find(std::string_view name) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  // The nearest registered name of a category, for "did you mean" hints.
  std::string nearest(std::string_view name, const TypeCategory& category) const;

  // Asset tables. Order of registration is the order tables load in.
  void addAssetKind(std::string kind, AssetLoader loader);
  AssetLoader assetLoader(const std::string& kind) const;
  const std::vector<std::string>& assetKinds() const { return assetKindOrder_; }

  // Roles: a part that a registered type plays for the tools that drive a
  // scene from outside (the exhibit command's scenario steps), so that they
  // reach it without naming the type. The folder that owns the type names it
  // when it registers: `setRole("language", manager, "SetLanguage")` makes
  // the scenario step {"language": ...} call that operation, with the text,
  // on the scene's manager. A role is played by one type; naming a second,
  // or an operation the type does not have, is refused (std::logic_error).
  struct Role {
    const TypeInfo* type = nullptr;
    std::string op;
  };
  void setRole(std::string name, const TypeInfo& type, std::string op);
  // Null when no registered type plays the role.
  const Role* role(std::string_view name) const;

  // Services every scene gets, in registration order.
  template <class S>
  void addService() {
    services_.push_back({std::type_index(typeid(S)), []() -> std::unique_ptr<SceneService> { return std::make_unique<S>(); }});
  }
  void createServices(Scene& scene) const;

 private:
  void check(const TypeInfo& info, bool missingBase) const;
  const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, const TypeInfo*, std::less<>> byName_;
  std::map<std::string, AssetLoader> assetLoaders_;
  std::vector<std::string> assetKindOrder_;
  std::map<std::string, Role, std::less<>> roles_;
  struct ServiceEntry {
    std::type_index type;
    std::unique_ptr<SceneService> (*create)();
  };
  std::vector<ServiceEntry> services_;
  // Each TypeOf<C>::info this registry set, with the value it replaced.
  struct Claim {
    const TypeInfo** slot;
    const TypeInfo* previous;
    const TypeInfo* mine;
  };
  std::vector<Claim> claims_;
  bool global_ = false;
};

// Edit distance, for suggestions in error messages.
size_t editDistance(std::string_view a, std::string_view b);
std::string nearestName(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace exhibit
