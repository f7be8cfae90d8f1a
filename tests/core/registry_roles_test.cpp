// Roles let the tools outside the runtime (the exhibit command's scenario
// steps) reach a behaviour type without naming it: the folder that owns the
// type names it for the role when it registers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "behaviour/behaviour_types.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/type_builder.h"
#include "test_support/thrown.h"

namespace exhibit {
namespace {

class Keeper : public Component {
 public:
  void Switch(const std::string&) {}
  static void describe(TypeBuilder<Keeper>& t) { t.name("test.roles.Keeper").base<Component>().op<&Keeper::Switch>("Switch"); }
};
class OtherKeeper : public Component {
 public:
  void Switch(const std::string&) {}
  static void describe(TypeBuilder<OtherKeeper>& t) {
    t.name("test.roles.OtherKeeper").base<Component>().op<&OtherKeeper::Switch>("Switch");
  }
};

using testing_support::thrown;

TEST(RegistryRoles, ARoleNamesItsTypeAndOperation) {
  registerAllTypes();  // the base, engine.Component, comes from the process's registry
  Registry r;
  const TypeInfo& keeper = r.add<Keeper>();
  EXPECT_EQ(r.role("language"), nullptr);
  r.setRole("language", keeper, "Switch");
  ASSERT_NE(r.role("language"), nullptr);
  EXPECT_EQ(r.role("language")->type, &keeper);
  EXPECT_EQ(r.role("language")->op, "Switch");
  EXPECT_EQ(r.role("languag"), nullptr);
}

TEST(RegistryRoles, ASecondTypeOrAMissingOperationIsRefusedAndTheFirstKept) {
  registerAllTypes();  // the base, engine.Component, comes from the process's registry
  Registry r;
  const TypeInfo& keeper = r.add<Keeper>();
  const TypeInfo& other = r.add<OtherKeeper>();
  EXPECT_EQ(thrown([&] { r.setRole("language", keeper, "Swich"); }),
            "the role 'language' names the operation 'Swich', which 'test.roles.Keeper' does not have");
  EXPECT_EQ(r.role("language"), nullptr);
  r.setRole("language", keeper, "Switch");
  EXPECT_EQ(thrown([&] { r.setRole("language", other, "Switch"); }),
            "the role 'language' is played by 'test.roles.Keeper' already; 'test.roles.OtherKeeper' cannot play it too");
  EXPECT_EQ(r.role("language")->type, &keeper);
}

TEST(RegistryRoles, TheLocalizationManagerKeepsTheLanguage) {
  registerAllTypes();
  const Registry::Role* role = Registry::global().role("language");
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->type->name, "Vendrake.Localization.LocalizationManager");
  EXPECT_EQ(role->op, "SetLanguage");
}

}  // namespace
}  // namespace exhibit
