// Machines that broadcast to each other in a loop: the whole chain of sends
// one hook starts is guarded, ends with one error line, and the frame goes on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"

namespace exhibit {
namespace {

std::string loopingMachines(int count) {
  std::string objects;
  for (int i = 0; i < count; ++i) {
    if (i) objects += ",";
    objects += R"({"name":"m)" + std::to_string(i) +
               R"(","components":[{"type":"engine.StateMachine","states":{"A":{"actions":[{"type":"engine.fsm.SendEventAction","event":"E","broadcast":true}],"transitions":{"E":"A"}}}}]})";
  }
  return R"({"objects": [)" + objects + "]}";
}

TEST(FsmChain, MachinesBroadcastingToEachOtherStopOncePerHookAndTheFrameGoesOn) {
  for (int count : {1, 2, 3, 5}) {
    LoadResult r = loadSceneText("loop.json", loopingMachines(count));
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    Scene& scene = *r.scene;
    scene.frame(0.02f);
    // One start hook per machine begins a chain; each chain ends with one line.
    size_t errors = 0;
    for (const LogLine& l : scene.log().lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, static_cast<size_t>(count)) << count << " machines";
    EXPECT_LE(scene.log().lines().size(), static_cast<size_t>(count));
    scene.frame(0.02f);
    EXPECT_EQ(scene.time().frameCount, 2);
  }
}

}  // namespace
}  // namespace exhibit
