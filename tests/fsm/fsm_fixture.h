/*
 * Turns short JSON fragments into a loaded scene, steps it frame by frame and reads back what the
 * probe actions noted. SetUp has to run before a load, because it registers the probe types that
 * the JSON names and connects them to this fixture's journal. The accessors work on the result
 * kept in `loaded`, so a test that calls loadObjects itself stores the result there first.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/fsm/state_machine.h"
#include "fsm/fsm_probe.h"

namespace exhibit::testing_fsm {

// Loads small scenes whose objects are given as JSON text, and keeps the
// journal of the probe actions.
struct FsmFixture : testing::Test {
  std::vector<std::string> journal;
  LoadResult loaded;

  void SetUp() override {
    registerProbeActions();
    ProbeAction::journal = &journal;
  }
  void TearDown() override {
    // Drops the scene while the probes can still write to the journal. The static pointer is
    // cleared afterwards, as it would otherwise dangle once this fixture is gone.
    loaded = {};
    ProbeAction::journal = nullptr;
  }

  static std::string sceneText(const std::string& objects, const std::string& assets = "{}") {
    return R"({"format": "exhibit-scene/1", "assets": )" + assets + R"(, "objects": )" + objects + "}";
  }
  LoadResult loadObjects(const std::string& objects, const std::string& assets = "{}") {
    return loadSceneText((std::filesystem::temp_directory_path() / "exhibit-fsm-test" / "scene.json").string(),
                         sceneText(objects, assets));
  }
  // Loads a scene with one object "#m" carrying `machine` (the component's fields).
  Scene& load(const std::string& machine, const std::string& assets = "{}") {
    // The fragment is pasted after a comma, so it needs at least one field and no enclosing
    // braces.
    loaded = loadObjects(R"([{"name": "M", "id": "m", "components": [{"type": "engine.StateMachine", )" + machine + "}]}]",
                         assets);
    // EXPECT, not ASSERT: a fatal assertion returns void, which a function returning Scene& can't
    // do.
    EXPECT_TRUE(loaded.ok()) << formatErrors(loaded.errors);
    return *loaded.scene;
  }
  StateMachine& machine(const std::string& id = "m") {
    return *loaded.scene->objectById(id)->getComponent<StateMachine>();
  }
  std::string state(const std::string& id = "m") {
    // The name is null until the machine has entered a state; "(none)" keeps that comparable.
    const std::string* s = machine(id).activeStateName();
    return s ? *s : "(none)";
  }
  void frame() { loaded.scene->frame(1.0f / 60); }
  // Leaves the journal empty, so each call yields only what was noted since the last one.
  std::vector<std::string> take() { return std::exchange(journal, {}); }
};

}  // namespace exhibit::testing_fsm
