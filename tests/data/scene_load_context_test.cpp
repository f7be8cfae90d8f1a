/*
 * Checks the context that turns names in scene data into live objects and types and collects what
 * went wrong. Each test loads a scene, wraps it in a SceneLoadContext and makes good and bad
 * requests on it. A lookup that fails gives null and leaves a message, so the list checked
 * afterwards follows the order of the failures.
 */
#include <gtest/gtest.h>

#include "engine/timeline/timeline_categories.h"
#include "load_fixture.h"

namespace exhibit {
namespace {

using namespace testing_data;

TEST(SceneLoadContext, LiveSceneResolvesIdsAndKeepsPlainMessages) {
  registerProbes();
  LoadResult r = loadText("{\"objects\": [{\"name\": \"Lamp\", \"id\": \"lamp\"}]}");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  SceneLoadContext ctx(*r.scene);
  EXPECT_EQ(ctx.resolveObject("#lamp"), r.scene->objectById("lamp"));
  EXPECT_EQ(ctx.resolveObject("#lmap"), nullptr);
  EXPECT_EQ(ctx.resolveObject("lamp"), nullptr);
  // The path goes into a message when it is reported, so the two failed lookups above, made before
  // it was set, carry no "(at ...)" part.
  ctx.path = "/x";
  ctx.error("something");
  ASSERT_EQ(ctx.messages().size(), 3u);
  EXPECT_EQ(ctx.messages()[0], "no object has the id 'lmap'; did you mean '#lamp'?");
  EXPECT_EQ(ctx.messages()[1], "expected \"#id\" naming an object, found \"lamp\"");
  EXPECT_EQ(ctx.messages()[2], "something (at /x)");

  // fill() writes registered fields of any reflected object, with the same
  // errors as scene loading.
  LoadProbe probe;
  ctx.clearErrors();
  ctx.path = "";
  EXPECT_TRUE(ctx.fill(probe, *TypeOf<LoadProbe>::info, {{"count", 4}, {"other", "#lamp"}, {"_note", 1}}));
  EXPECT_EQ(probe.count, 4);
  EXPECT_EQ(probe.other.get(), r.scene->objectById("lamp"));
  // Both mistakes come out of this one call: the wrong kind for label does not keep fill() from
  // checking cuont.
  EXPECT_FALSE(ctx.fill(probe, *TypeOf<LoadProbe>::info, {{"label", 3}, {"cuont", 1}}, {"extra"}));
  ASSERT_EQ(ctx.messages().size(), 2u);
  EXPECT_EQ(ctx.messages()[0], "expected a text, found a number (at /label)");
  EXPECT_EQ(ctx.messages()[1], "unknown field 'cuont' of 'test.LoadProbe'; did you mean 'count'? (at /cuont)");
}

TEST(SceneLoadContext, TypesByNameAndCategory) {
  registerProbes();
  LoadResult r = loadText("{}");
  ASSERT_TRUE(r.ok());
  SceneLoadContext ctx(*r.scene);
  // A type that is found adds no message, so the list below holds just the three failures.
  EXPECT_EQ(ctx.typeByName("test.LoadProbe", kComponentCategory), TypeOf<LoadProbe>::info);
  EXPECT_EQ(ctx.typeByName("test.LoadProbe", kTrackCategory), nullptr);
  EXPECT_EQ(ctx.typeByName("engine.Component", kComponentCategory), nullptr);
  EXPECT_EQ(ctx.typeByName("test.LoadProbee", kComponentCategory), nullptr);
  auto m = ctx.messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], "'test.LoadProbe' is a component, not a track");
  EXPECT_EQ(m[1], "'engine.Component' cannot be created from scene data (it is abstract)");
  EXPECT_EQ(m[2], "unknown component type 'test.LoadProbee'; did you mean 'test.LoadProbe'?");
}

}  // namespace
}  // namespace exhibit
