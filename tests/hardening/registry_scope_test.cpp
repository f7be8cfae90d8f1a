// A registry of a test's own, filled beside the process's, leaves the
// process's types as they were once it is gone: the whole test binary runs in
// one process, and the tests after it load scenes through the global registry.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace exhibit {
namespace {

class Scoped : public Component {
 public:
  static void describe(TypeBuilder<Scoped>& t) { t.name("test.scope.Scoped").base<Component>(); }
};

TEST(RegistryScope, AThrowawayRegistryHandsTheTypesItSetBack) {
  const TypeInfo* component = TypeOf<Component>::info;
  ASSERT_EQ(component, Registry::global().find("engine.Component"));
  {
    Registry r;
    const TypeInfo& own = r.add<Component>();
    EXPECT_EQ(TypeOf<Component>::info, &own) << "while it lives, its types are the ones in use";
    r.add<Scoped>();
    EXPECT_NE(TypeOf<Scoped>::info, nullptr);
  }
  EXPECT_EQ(TypeOf<Component>::info, component);
  EXPECT_EQ(TypeOf<Scoped>::info, nullptr) << "a type only it had is unregistered again";

  // A scene's searches by the component type work as before.
  Scene scene;
  GameObject* o = scene.createObject("o");
  EXPECT_EQ(o->getComponent<Component>(), &o->transform());
}

}  // namespace
}  // namespace exhibit
