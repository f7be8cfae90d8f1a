// The scene's clock, random generator, log and the type registry's fields,
// operations and static fields.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"

namespace exhibit {
namespace {

// Follows one clock through a change of speed, then uses it for waits. Frame lengths are passed in
// by hand, so nothing depends on real time.
TEST(Clock, TimeSumsScaledDeltasAndSecondWaitsUseScaledTime) {
  Scene scene(SceneSettings{.fixedTimeStep = 0.05f});
  EXPECT_FLOAT_EQ(scene.time().fixedDeltaTime, 0.05f) << "the fixed step comes from the settings";
  scene.frame(0.1f);
  EXPECT_EQ(scene.time().frameCount, 1);
  EXPECT_NEAR(scene.time().time, 0.1, 1e-6) << "the first frame's time is its delta";
  // Applies from the next frame on: 0.1 s becomes 0.05 s scaled, so time goes from 0.1 to 0.15
  // while the unscaled time reaches 0.2.
  scene.time().timeScale = 0.5f;
  scene.frame(0.1f);
  EXPECT_FLOAT_EQ(scene.time().deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime, 0.1f);
  EXPECT_NEAR(scene.time().time, 0.15, 1e-6);
  EXPECT_NEAR(scene.time().unscaledTime, 0.2, 1e-6);

  // A 0.1 s wait at half speed takes 0.2 s of frames; due once reached, not after.
  int resumed = 0;
  // The flag is a parameter, not a capture: a coroutine keeps its parameters in its own frame but
  // reaches captures through the lambda object.
  auto wait = [](int& flag) -> Routine {
    co_await WaitSeconds{0.1f};
    flag = 1;
  };
  GameObject* o = scene.createObject("o");
  // The object has no component but its transform, which is enough to run a routine on.
  o->transform().startRoutine(wait(resumed));
  scene.frame(0.1f);
  EXPECT_EQ(resumed, 0);
  scene.frame(0.1f);
  EXPECT_EQ(resumed, 1) << "elapsed reaches the wait exactly";

  // A wait that is not a number counts as 0 rather than never coming due.
  auto broken = [](int& flag) -> Routine {
    co_await WaitSeconds{std::numeric_limits<float>::quiet_NaN()};
    // A different value from the first routine's 1, so the check below cannot pass on what that
    // one left behind.
    flag = 2;
  };
  o->transform().startRoutine(broken(resumed));
  scene.frame(0.1f);
  EXPECT_EQ(resumed, 2);
}

TEST(Clock, LogLinesCarryTheFrameAndTimeTheyWereWrittenIn) {
  Scene scene;
  scene.log().info("before");
  scene.frame(0.25f);
  scene.log().info("first");
  scene.log().warning("careful");
  // Asserted because the lines are read by index below.
  ASSERT_EQ(scene.log().lines().size(), 3u);
  // Index 1, since "before" was written first, ahead of any frame, and carries frame 0.
  const LogLine& first = scene.log().lines()[1];
  EXPECT_EQ(first.text, "first");
  EXPECT_EQ(first.level, LogLevel::Info);
  EXPECT_EQ(first.frame, 1);
  // 0.25 is exact in binary, which allows a much tighter tolerance than the 0.1 steps used for the
  // clock.
  EXPECT_NEAR(first.time, 0.25, 1e-9);
  EXPECT_EQ(scene.log().lines()[0].frame, 0);
  EXPECT_EQ(scene.log().lines()[2].level, LogLevel::Warning);
}

// The first bound can come up and the second cannot, whichever is larger: 5 to 2 draws 5, 4 or 3.
// Equal bounds are the exception and give that value.
TEST(RandomRange, IntegersExcludeTheSecondBoundAndSeedsRepeat) {
  struct Case {
    int min, max;
    std::set<int> every;  // all that come up in many draws
  };
  const Case cases[] = {
      {0, 4, {0, 1, 2, 3}},
      {-2, 1, {-2, -1, 0}},
      {5, 6, {5}},
      {5, 5, {5}},        // equal bounds give the bound
      {5, 2, {3, 4, 5}},  // the other way round: still the second excluded
      {0, -1, {0}},
  };
  Random random(42);
  // Comparing whole sets catches both a value outside the range and one that never comes up. With
  // at most four values, 400 draws are ample, and the fixed seed makes every run the same.
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(random.range(c.min, c.max));
    EXPECT_EQ(seen, c.every) << c.min << ".." << c.max;
  }
  for (int i = 0; i < 100; ++i) {
    // The distance between these bounds is 4294967295, too large for an int, so a range computed
    // with plain int subtraction would overflow. Both directions are tried, each leaving out its
    // own second bound.
    const int wide = random.range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    const int back = random.range(INT_MAX, INT_MIN);
    EXPECT_GT(back, INT_MIN);
  }
  for (int i = 0; i < 100; ++i) {
    // Unlike the integer form, the float form is allowed to return either bound.
    const float f = random.range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }

  // The scene's generator is seeded from the settings: the same seed, the same draws.
  Scene a(SceneSettings{.seed = 7}), b(SceneSettings{.seed = 7}), c(SceneSettings{.seed = 8});
  Random plain(7);
  int same = 0, differ = 0;
  for (int i = 0; i < 50; ++i) {
    // Drawn once and kept, so that each of the four generators advances by exactly one draw per
    // pass and they stay in step.
    const int x = a.random().range(0, 1000);
    EXPECT_EQ(x, b.random().range(0, 1000));
    EXPECT_EQ(x, plain.range(0, 1000));
    (x == c.random().range(0, 1000) ? same : differ)++;
  }
  // Two unrelated draws out of 1000 values rarely agree, so 50 passes should differ nearly every
  // time; 40 is a loose bound.
  EXPECT_GT(differ, 40) << "another seed, other draws";
}

// A component with one field of each kind under test and one operation for each argument form. The
// operations write what they received into a string, so a test can see both that a call arrived
// and how its argument was converted.
class Described : public Component {
 public:
  float speed = 1.5f;
  int count = 3;
  std::string label = "hi";
  glm::vec3 offset{1, 2, 3};
  Ref<GameObject> target;
  static inline int total = 0;
  // Left out of the description below, so the registry does not know it; the tests read it
  // directly.
  std::string last;
  void Reset() { last = "reset"; }
  void Flag(bool b) { last = b ? "true" : "false"; }
  void Add(int n) { last = "int " + std::to_string(n); }
  // Goes through Json so that a whole float prints as "3.0", which tells it apart from an int.
  void Scale(float f) { last = "float " + Json(f).dump(); }
  void Say(std::string s) { last = "text " + s; }
  static void describe(TypeBuilder<Described>& t) {
    t.name("test.Described").base<Component>()
        .field<&Described::speed>("speed").field<&Described::count>("count").field<&Described::label>("label")
        .field<&Described::offset>("offset").field<&Described::target>("target")
        .op<&Described::Reset>("Reset").op<&Described::Flag>("Flag").op<&Described::Add>("Add")
        .op<&Described::Scale>("Scale").op<&Described::Say>("Say")
        .staticField("total", &Described::total);
  }
};

TEST(TypeRegistry, FieldsHaveANameAKindAndTheirDefault) {
  // Each test that needs the type registers it unless that is already done, so the tests can run
  // alone or in any order.
  if (!TypeOf<Described>::info) Registry::global().add<Described>();
  const TypeInfo* type = Registry::global().find("test.Described");
  ASSERT_NE(type, nullptr);
  Scene scene;
  // Newly made and left untouched, so the values read below are the initialisers in the class.
  auto* d = scene.createObject("d")->addComponent<Described>();
  struct Case {
    const char* field;
    const char* kind;
    Json value;
  };
  const Case cases[] = {
      {"speed", "float", 1.5},  {"count", "int", 3},         {"label", "text", "hi"},
      {"offset", "3-vector", Json::array({1.0, 2.0, 3.0})}, {"target", "scene object", nullptr},
  };
  for (const Case& c : cases) {
    const FieldInfo* f = type->findField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    EXPECT_EQ(f->type->name, c.kind) << c.field;
    Json out;
    // A field may be declared by a base type. The owner is looked up first, the component pointer
    // is turned into that owner's view of it, and the field's address is taken from there before
    // its type reads it into JSON.
    f->type->read(f->address(type->ownerOf(f)->self(d)), out);
    EXPECT_EQ(out, c.value) << c.field;
  }
  EXPECT_NE(type->findField("enabled"), nullptr) << "the base's fields are found too";
  const StaticFieldInfo* total = type->findStatic("total");
  ASSERT_NE(total, nullptr);
  // A static field needs no object: the registry holds the address of the variable itself.
  EXPECT_EQ(total->address, &Described::total);
  EXPECT_EQ(total->type->name, "int");
}

// Numbers convert only when nothing is lost: int 3 becomes 3.0 and 2.0 becomes 2, but 2.5 is
// refused. Bools and text accept no number, and text is not parsed into one.
TEST(TypeRegistry, OperationsTakeNothingOrOneBoolIntFloatOrText) {
  if (!TypeOf<Described>::info) Registry::global().add<Described>();
  Scene scene;
  auto* d = scene.createObject("d")->addComponent<Described>();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* op;
    Arg arg;
    bool ok;
    const char* last;  // what the operation saw
  };
  const Case cases[] = {
      {"Reset", Arg{}, true, "reset"},
      {"Reset", Arg{5}, true, "reset"},  // an argument it does not take is dropped
      {"Flag", Arg{true}, true, "true"},
      {"Flag", Arg{}, true, "false"},  // none is the kind's zero
      {"Flag", Arg{1}, false, ""},
      {"Add", Arg{4}, true, "int 4"},
      {"Add", Arg{2.0f}, true, "int 2"},  // a whole float converts
      {"Add", Arg{2.5f}, false, ""},
      {"Add", Arg{3e9f}, false, ""},  // beyond an int
      {"Add", Arg{inf}, false, ""},
      {"Add", Arg{std::numeric_limits<float>::quiet_NaN()}, false, ""},
      {"Add", Arg{std::string("4")}, false, ""},
      {"Scale", Arg{3}, true, "float 3.0"},
      {"Scale", Arg{0.5f}, true, "float 0.5"},
      {"Say", Arg{std::string("hey")}, true, "text hey"},
      {"Say", Arg{}, true, "text "},
      {"Say", Arg{7}, false, ""},
      {"Missing", Arg{}, false, ""},
  };
  for (const Case& c : cases) {
    // Cleared before each call, so an empty string afterwards shows that a refused operation did
    // not run at all.
    d->last.clear();
    // Taken per case, so the check below finds exactly one new line for a refusal and none for a
    // success.
    const size_t before = scene.log().lines().size();
    EXPECT_EQ(scene.call(*d, c.op, c.arg), c.ok) << c.op << " " << argToString(c.arg);
    EXPECT_EQ(d->last, c.last) << c.op << " " << argToString(c.arg);
    EXPECT_EQ(scene.log().lines().size(), before + (c.ok ? 0 : 1)) << "a refused call is logged";
  }
  // Authored numbers: an int that does not fit stays a number an int refuses.
  EXPECT_TRUE(std::holds_alternative<int>(argFromJson(Json(2147483647))));
  // Cut down to 32 bits this number would become 705032704, a valid int that Add would accept, so
  // it must not be stored as one.
  EXPECT_FALSE(std::holds_alternative<int>(argFromJson(Json(5000000000LL))));
  EXPECT_FALSE(scene.call(*d, "Add", argFromJson(Json(5000000000LL))));
}

}  // namespace
}  // namespace exhibit
