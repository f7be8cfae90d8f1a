// Core knows no folder's argument types or type categories: a folder describes
// its own (engine/ui its pointer event data, engine/timeline clip assets and
// tracks, engine/fsm state actions), and any other code can add one the same way.
#include <gtest/gtest.h>

#include <string>

#include "data/load_fixture.h"
#include "engine/core/registry.h"
#include "engine/core/type_builder.h"
#include "engine/ui/pointer_event_data.h"

namespace exhibit {

// A payload of this test's own: calls by name pass a default-made one.
struct Nudge {
  int amount = 7;
};
template <>
struct OpPayload<Nudge> {
  static const OpPayloadType& type() {
    static constexpr OpPayloadType kNudge{"nudge"};
    return kNudge;
  }
};

namespace {

inline constexpr TypeCategory kGadgetCategory{"gadget"};

class Nudged : public Component {
 public:
  int total = 0;
  void Take(const Nudge& n) { total += n.amount; }
  void OnPointerDown(const PointerEventData& d) { total += 100 + d.clickCount; }
  void OnPointerUp(const Nudge& n) { total += 1000 * n.amount; }
  static void describe(TypeBuilder<Nudged>& t) {
    t.name("test.open.Nudged").base<Component>()
     .op<&Nudged::Take>("Take")
     .op<&Nudged::OnPointerDown>("OnPointerDown")
     .op<&Nudged::OnPointerUp>("OnPointerUp");
  }
};

struct Span {
  float from = 0, to = 1;
  static void describe(TypeBuilder<Span>& t) { t.field<&Span::from>("from").field<&Span::to>("to"); }
};

class Gadget : public Reflected {
 public:
  int size = 0;
  static void describe(TypeBuilder<Gadget>& t) {
    t.name("test.open.Gadget").category(kGadgetCategory).field<&Gadget::size>("size");
  }
};

TEST(OpenKinds, APayloadTypeDescribedOutsideCoreIsAnOperationArgument) {
  Registry r;
  const TypeInfo& t = r.add<Nudged>();
  const OpInfo* take = t.findOp("Take");
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(take->arg, ArgKind::Payload);
  EXPECT_EQ(take->payload, &OpPayload<Nudge>::type());
  EXPECT_STREQ(take->argName(), "nudge");

  Nudged n;
  void* self = t.self(&n);
  const Nudge given{3};
  take->invokeWith(self, &given);
  EXPECT_EQ(n.total, 3);
  take->invoke(self, Arg{});  // by name: a default-made payload
  EXPECT_EQ(n.total, 10);

  // The UI's event data is such a payload too; an operation of a UI event's
  // name taking another payload is no UI handler, since the payloads differ.
  const OpInfo* down = t.findOp("OnPointerDown");
  const OpInfo* up = t.findOp("OnPointerUp");
  ASSERT_NE(down, nullptr);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(down->payload, &OpPayload<PointerEventData>::type());
  EXPECT_STREQ(down->argName(), "event data");
  EXPECT_NE(up->payload, down->payload);
  PointerEventData data;
  data.clickCount = 2;
  down->invokeWith(self, &data);
  EXPECT_EQ(n.total, 112);
  down->invoke(self, Arg{});  // empty event data
  EXPECT_EQ(n.total, 212);
}

TEST(OpenKinds, ARecordIsARecord) {
  EXPECT_EQ(ValueTraits<Span>::record().category, &kRecordCategory);
  EXPECT_STREQ(ValueTraits<Span>::record().category->name, "record");
}

TEST(OpenKinds, ACategoryDefinedOutsideCoreNamesItselfInLoadMessages) {
  if (!TypeOf<Gadget>::info) Registry::global().add<Gadget>();
  EXPECT_EQ(TypeOf<Gadget>::info->category, &kGadgetCategory);
  LoadResult r = testing_data::loadText("{}");
  ASSERT_TRUE(r.ok());
  SceneLoadContext ctx(*r.scene);
  EXPECT_EQ(ctx.typeByName("test.open.Gadget", kGadgetCategory), TypeOf<Gadget>::info);
  EXPECT_EQ(ctx.typeByName("test.open.Gadget", kComponentCategory), nullptr);
  EXPECT_EQ(ctx.typeByName("test.open.Gadgte", kGadgetCategory), nullptr);
  EXPECT_EQ(ctx.typeByName("engine.Transform", kGadgetCategory), nullptr);
  auto m = ctx.messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], "'test.open.Gadget' is a gadget, not a component");
  EXPECT_EQ(m[1], "unknown gadget type 'test.open.Gadgte'; did you mean 'test.open.Gadget'?");
  EXPECT_EQ(m[2], "'engine.Transform' is a component, not a gadget");
}

}  // namespace
}  // namespace exhibit
