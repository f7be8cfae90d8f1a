// The type registry refuses what would silently go wrong: a name registered
// twice, a base registered after its subtype. Categories come from the base,
// and field hooks run through a thunk of their own class.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/timeline/timeline_categories.h"
#include "player/tools/path_access.h"
#include "test_support/thrown.h"

namespace exhibit {
namespace {

// Shares its registered name with SecondUse on purpose: the two are distinct C++ types, so only
// the name can make them collide.
class FirstUse : public Component {
 public:
  static void describe(TypeBuilder<FirstUse>& t) { t.name("test.registry.Same").base<Component>(); }
};
class SecondUse : public Component {
 public:
  static void describe(TypeBuilder<SecondUse>& t) { t.name("test.registry.Same").base<Component>(); }
};
class LateBase : public Component {
 public:
  static void describe(TypeBuilder<LateBase>& t) { t.name("test.registry.LateBase").base<Component>(); }
};
class EarlySub : public LateBase {
 public:
  static void describe(TypeBuilder<EarlySub>& t) { t.name("test.registry.EarlySub").base<LateBase>(); }
};
// Names no base, unlike the component types here, so its category cannot be handed down from a
// registered type.
class SomeAsset : public Asset {
 public:
  static void describe(TypeBuilder<SomeAsset>& t) { t.name("test.registry.SomeAsset"); }
};
class KindBase : public Component {
 public:
  static void describe(TypeBuilder<KindBase>& t) {
    t.name("test.registry.KindBase").category(kTrackCategory).base<Component>();
  }
};
class KindSub : public KindBase {
 public:
  static void describe(TypeBuilder<KindSub>& t) { t.name("test.registry.KindSub").base<KindBase>(); }
};
// A second base first in memory, so that a hook called through a pointer of
// the wrong class would see the wrong address.
struct Padding {
  virtual ~Padding() = default;
  double pad[4] = {};
};
// Padding holds a vtable pointer and four doubles ahead of the Component part, so a Component
// pointer to this object and a Hooked pointer to it hold different addresses.
class Hooked : public Padding, public Component {
 public:
  float value = 0;
  int hooks = 0;
  // The sum tells when and how often the hook ran: one call after a positive write gives 1, a call
  // that still sees the initial 0 adds 100, and two late calls give 2.
  static void after(Hooked* self) { self->hooks += self->value > 0 ? 1 : 100; }
  static void describe(TypeBuilder<Hooked>& t) {
    t.name("test.registry.Hooked").base<Component>().field<&Hooked::value>("value", &Hooked::after);
  }
};

using testing_support::thrown;

TEST(RegistryHardening, ANameRegisteredTwiceIsRefusedAndTheFirstKept) {
  Registry r;
  r.add<Component>();
  const TypeInfo& first = r.add<FirstUse>();
  EXPECT_EQ(thrown([&] { r.add<SecondUse>(); }),
            "the type 'test.registry.Same' is registered twice; each name may be registered once");
  // Compares addresses, not just names, so the entry must be the very one the first add returned,
  // untouched by the refused one.
  EXPECT_EQ(r.find("test.registry.Same"), &first);
}

TEST(RegistryHardening, ABaseRegisteredAfterItsSubtypeIsRefused) {
  Registry r;
  r.add<Component>();
  EXPECT_EQ(thrown([&] { r.add<EarlySub>(); }),
            "the type 'test.registry.EarlySub' names a base class that is not registered yet; register base types "
            "before their subtypes");
  // A refused type leaves no entry behind, which is what lets the same add succeed below once
  // LateBase is in.
  EXPECT_EQ(r.find("test.registry.EarlySub"), nullptr);
  r.add<LateBase>();
  EXPECT_EQ(r.add<EarlySub>().base, r.find("test.registry.LateBase"));
}

TEST(RegistryHardening, TheCategoryComesFromTheBase) {
  Registry r;
  r.add<Component>();
  EXPECT_EQ(r.add<SomeAsset>().category, &kOtherCategory) << "an asset is no component";
  EXPECT_EQ(r.add<KindBase>().category, &kTrackCategory);
  // KindSub sets no category itself; it is added after KindBase, whose entry must exist for the
  // category to be taken from it.
  EXPECT_EQ(r.add<KindSub>().category, &kTrackCategory) << "handed down by the base";
}

TEST(RegistryHardening, AFieldHookRunsOnItsOwnClass) {
  // The global registry outlives this test, so a repeated run in one process would otherwise add
  // the name a second time.
  if (!TypeOf<Hooked>::info) Registry::global().add<Hooked>();
  Scene scene;
  GameObject* o = scene.createObject("o");
  scene.setObjectId(o, "o");
  auto* h = o->addComponent<Hooked>();
  std::string why;
  ValuePath path;
  // The type name has dots of its own: the object is the id after the hash, and the field is what
  // follows the last dot.
  ASSERT_TRUE(parseValuePath("#o:test.registry.Hooked.value", path, why)) << why;
  ASSERT_TRUE(writeValuePath(scene, path, Json(2.0), why)) << why;
  EXPECT_EQ(h->value, 2.0f);
  // Exactly 1 means one call, made after 2.0 was stored and on the right address.
  EXPECT_EQ(h->hooks, 1);
}

}  // namespace
}  // namespace exhibit
